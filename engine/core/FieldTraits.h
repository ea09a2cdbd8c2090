#pragma once
// How each kind of reflected field is read from data, written to the dump and
// fixed up after a copy. One specialisation per kind; a component never
// parses, copies or dumps a field by hand.
//
// A record type (a plain struct inside a component, or an answer read from the
// web) takes part by declaring
//   template <class R> static void fields(R& r) { r("unit", &Reward::unit)("amount", &Reward::amount); }

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "engine/base/Value.h"
#include "engine/core/Handle.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Refs.h"

namespace tb {

// Object and component handles of a copied tree: originals to copies. The two
// kinds live in separate slot tables, so their handles are mapped apart.
class RefRemap {
 public:
  void addObject(Handle from, Handle to) { objects_.add(from, to); }
  void addComponent(Handle from, Handle to) { components_.add(from, to); }
  Handle object(Handle h) const { return objects_.find(h); }
  Handle component(Handle h) const { return components_.find(h); }

 private:
  // A copy is mostly a few objects and components: their pairs are kept in
  // the order added and found by a scan, with no node or bucket to allocate
  // (instantiation runs during play). A larger tree's list is sorted once, at
  // its first lookup. The latest pair of an original wins, as an assignment.
  class Map {
   public:
    void add(Handle from, Handle to) {
      if (pairs_.empty()) pairs_.reserve(8);  // one allocation for most copies
      pairs_.push_back({from, to});
      sorted_ = false;
    }
    Handle find(Handle h) const {
      if (pairs_.size() <= scanned) {
        for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it)
          if (it->first == h) return it->second;
        return h;
      }
      if (!sorted_) {
        std::stable_sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.first < b.first; });
        sorted_ = true;
      }
      auto it = std::upper_bound(pairs_.begin(), pairs_.end(), h, [](Handle k, const Pair& p) { return k < p.first; });
      return it != pairs_.begin() && (it - 1)->first == h ? (it - 1)->second : h;
    }

   private:
    using Pair = std::pair<Handle, Handle>;
    static constexpr std::size_t scanned = 32;
    mutable std::vector<Pair> pairs_;
    mutable bool sorted_ = true;
  };
  Map objects_;
  Map components_;
};

// A path under assets/, checked to exist when the data loads.
struct AssetPath {
  std::string path;
  bool empty() const { return path.empty(); }
  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

std::string objectPathOf(Handle object);  // "" when empty or gone
std::string componentPathOf(Handle component);

template <class T, class = void>
struct FieldTraits;

template <class T, class = void>
struct HasRemap : std::false_type {};
template <class T>
struct HasRemap<T, std::void_t<decltype(FieldTraits<T>::remap(std::declval<T&>(), std::declval<const RefRemap&>()))>>
    : std::true_type {};

template <>
struct FieldTraits<bool> {
  static bool read(const Value& v, bool& out, LoadContext& ctx) {
    if (!v.isBool()) return ctx.fail(std::string("expected true or false, got ") + v.kindName());
    out = v.asBool();
    return true;
  }
  static Value write(bool b) { return b; }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static bool read(const Value& v, I& out, LoadContext& ctx) {
    if (!v.isNumber() || (v.kind() == Value::Kind::Float && std::floor(v.asDouble()) != v.asDouble()))
      return ctx.fail(std::string("expected an integer, got ") + v.kindName());
    double d = v.asDouble();
    if (d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max()))
      return ctx.fail("integer out of range");
    out = static_cast<I>(v.asInt());
    return true;
  }
  static Value write(I i) { return static_cast<std::int64_t>(i); }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static bool read(const Value& v, F& out, LoadContext& ctx) {
    if (!v.isNumber()) return ctx.fail(std::string("expected a number, got ") + v.kindName());
    out = static_cast<F>(v.asDouble());
    return true;
  }
  static Value write(F f) { return Value(f); }
};

template <>
struct FieldTraits<std::string> {
  static bool read(const Value& v, std::string& out, LoadContext& ctx) {
    if (!v.isString()) return ctx.fail(std::string("expected a string, got ") + v.kindName());
    out = v.asString();
    return true;
  }
  static Value write(const std::string& s) { return s; }
};

// A date-time as its round-trip text ("2026-12-23T10:15:00.0000000Z").
template <>
struct FieldTraits<DateTime> {
  static bool read(const Value& v, DateTime& out, LoadContext& ctx) {
    if (!v.isString() || !parseExact(v.asString(), roundTripFormat, out))
      return ctx.fail("expected a date-time text like \"2026-12-23T10:15:00.0000000Z\"");
    return true;
  }
  static Value write(const DateTime& t) { return formatRoundTrip(t); }
};

// A time span as a number of seconds.
template <>
struct FieldTraits<TimeSpan> {
  static bool read(const Value& v, TimeSpan& out, LoadContext& ctx) {
    if (!v.isNumber()) return ctx.fail(std::string("expected a number of seconds, got ") + v.kindName());
    out = TimeSpan::fromSeconds(v.asDouble());
    return true;
  }
  static Value write(const TimeSpan& s) { return Value(s.totalSeconds()); }
};

template <int N>
struct VecTraits {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool read(const Value& v, V& out, LoadContext& ctx) {
    if constexpr (N == 4) {
      if (v.isString()) return readHex(v.asString(), out, ctx);
    }
    if (!v.isArray() || v.size() != N)
      return ctx.fail("expected an array of " + std::to_string(N) + " numbers" + (N == 4 ? " or \"#rrggbb[aa]\"" : ""));
    for (int i = 0; i < N; ++i) {
      const Value& e = v.asArray()[static_cast<std::size_t>(i)];
      if (!e.isNumber()) return ctx.fail("expected an array of " + std::to_string(N) + " numbers");
      out[i] = static_cast<float>(e.asDouble());
    }
    return true;
  }
  static Value write(const V& vec) {
    Value a = Value::array();
    for (int i = 0; i < N; ++i) a.push(Value(vec[i]));
    return a;
  }
  static bool readHex(const std::string& s, V& out, LoadContext& ctx);
};
template <>
bool VecTraits<4>::readHex(const std::string& s, Vec4& out, LoadContext& ctx);
template <>
struct FieldTraits<Vec2> : VecTraits<2> {};
template <>
struct FieldTraits<Vec3> : VecTraits<3> {};
template <>
struct FieldTraits<Vec4> : VecTraits<4> {};

// Enumerations read from their names (or their number) and dump as names.
// A type opts in with:  inline std::span<const char* const> enumNames(MyEnum*) { ... }
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool read(const Value& v, E& out, LoadContext& ctx) {
    auto names = enumNames(static_cast<E*>(nullptr));
    if (v.isString()) {
      for (std::size_t i = 0; i < names.size(); ++i)
        if (v.asString() == names[i]) {
          out = static_cast<E>(i);
          return true;
        }
    } else if (v.isInt() && v.asInt() >= 0 && static_cast<std::size_t>(v.asInt()) < names.size()) {
      out = static_cast<E>(v.asInt());
      return true;
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    return ctx.fail("expected one of " + list);
  }
  static Value write(E e) {
    auto names = enumNames(static_cast<E*>(nullptr));
    auto i = static_cast<std::size_t>(e);
    return i < names.size() ? Value(names[i]) : Value(static_cast<std::int64_t>(i));
  }
};

// The name an enumeration value has in its enumNames list ("?" outside it).
template <class E>
requires std::is_enum_v<E>
const char* enumName(E e) {
  auto names = enumNames(static_cast<E*>(nullptr));
  auto i = static_cast<std::size_t>(e);
  return i < names.size() ? names[i] : "?";
}

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool read(const Value& v, std::vector<T>& out, LoadContext& ctx) {
    if (!v.isArray()) return ctx.fail(std::string("expected an array, got ") + v.kindName());
    out.clear();
    out.resize(v.size());
    bool ok = true;
    std::string base = ctx.field;
    for (std::size_t i = 0; i < v.size(); ++i) {
      ctx.field = base + "[" + std::to_string(i) + "]";
      ok = FieldTraits<T>::read(v.asArray()[i], out[i], ctx) && ok;
    }
    ctx.field = base;
    return ok;
  }
  static Value write(const std::vector<T>& vec) {
    Value a = Value::array();
    for (const T& e : vec) a.push(FieldTraits<T>::write(e));
    return a;
  }
  static void remap(std::vector<T>& vec, const RefRemap& m) requires HasRemap<T>::value {
    for (T& e : vec) FieldTraits<T>::remap(e, m);
  }
};

// A field that may be absent from the data: set when the data has it (even as null).
template <class T>
struct FieldTraits<std::optional<T>> {
  static bool read(const Value& v, std::optional<T>& out, LoadContext& ctx) {
    out.emplace();
    return FieldTraits<T>::read(v, *out, ctx);
  }
  static Value write(const std::optional<T>& o) { return o ? FieldTraits<T>::write(*o) : Value(); }
};

// Data kept as it was written, for a check that depends on other fields.
template <>
struct FieldTraits<Value> {
  static bool read(const Value& v, Value& out, LoadContext&) {
    out = v;
    return true;
  }
  static Value write(const Value& v) { return v; }
};

template <>
struct FieldTraits<AssetPath> {
  static bool read(const Value& v, AssetPath& out, LoadContext& ctx);
  static Value write(const AssetPath& a) { return a.path.empty() ? Value() : Value(a.path); }
};

template <>
struct FieldTraits<ObjectRef> {
  static bool read(const Value& v, ObjectRef& out, LoadContext& ctx);
  static Value write(const ObjectRef& r);
  static void remap(ObjectRef& r, const RefRemap& m) { r.setHandle(m.object(r.handle())); }
};

// Reads a component reference: the handle of the first component on the
// object at `path` for which `accepts` holds, handed to `assign` once the
// referenced object exists.
bool readComponentRef(const Value& v, LoadContext& ctx, const char* typeName, bool (*accepts)(const Component&),
                      std::function<void(Handle)> assign);

template <class T>
struct FieldTraits<Ref<T>> {
  static bool read(const Value& v, Ref<T>& out, LoadContext& ctx) {
    return readComponentRef(
        v, ctx, typeid(T).name(),
        [](const Component& c) {
          if constexpr (std::is_same_v<T, Component>)
            return true;  // a reference to any component
          else
            return dynamic_cast<const T*>(&c) != nullptr;
        },
        [&out](Handle h) { out.setHandle(h); });
  }
  static Value write(const Ref<T>& r) {
    std::string p = componentPathOf(r.handle());
    return p.empty() ? Value() : Value(p);
  }
  static void remap(Ref<T>& r, const RefRemap& m) { r.setHandle(m.component(r.handle())); }
};

// What messages call a record's entries: "field" unless the record names
// another word, as asset formats whose documents speak of keys do:
//   static constexpr const char* entryNoun = "key";
template <class S>
constexpr const char* recordEntryNoun() {
  if constexpr (requires { S::entryNoun; })
    return S::entryNoun;
  else
    return "field";
}

// Records: structs that list their fields.
template <class S>
class RecordReader {
 public:
  RecordReader(S& s, const Value& v, LoadContext& ctx) : s_(s), v_(v), ctx_(ctx) {}
  template <class F>
  RecordReader& operator()(const char* name, F S::*member) {
    std::string base = ctx_.field;
    ctx_.field = base.empty() ? name : base + "." + name;
    if (const Value* e = v_.find(name)) {
      ok_ = FieldTraits<F>::read(*e, s_.*member, ctx_) && ok_;
    } else if (ctx_.requireAllFields) {
      ok_ = ctx_.fail("missing");
    }
    ctx_.field = base;
    known_.push_back(name);
    return *this;
  }
  bool finish() {
    if (!v_.isObject()) return false;
    for (const auto& [k, _] : v_.asObject()) {
      bool found = false;
      for (const char* n : known_) found = found || k == n;
      if (!found && !ctx_.requireAllFields)
        ok_ = ctx_.fail(std::string("unknown ") + recordEntryNoun<S>() + " '" + k + "'");
    }
    return ok_;
  }

 private:
  S& s_;
  const Value& v_;
  LoadContext& ctx_;
  bool ok_ = true;
  std::vector<const char*> known_;
};

template <class S>
class RecordWriter {
 public:
  explicit RecordWriter(const S& s) : s_(s) {}
  template <class F>
  RecordWriter& operator()(const char* name, F S::*member) {
    out.set(name, FieldTraits<F>::write(s_.*member));
    return *this;
  }
  Value out = Value::object();

 private:
  const S& s_;
};

template <class S>
class RecordRemapper {
 public:
  RecordRemapper(S& s, const RefRemap& m) : s_(s), m_(m) {}
  template <class F>
  RecordRemapper& operator()(const char*, F S::*member) {
    if constexpr (HasRemap<F>::value) FieldTraits<F>::remap(s_.*member, m_);
    return *this;
  }

 private:
  S& s_;
  const RefRemap& m_;
};

template <class S>
struct FieldTraits<S, std::void_t<decltype(S::template fields<RecordReader<S>>)>> {
  static bool read(const Value& v, S& out, LoadContext& ctx) {
    if (!v.isObject()) return ctx.fail(std::string("expected an object, got ") + v.kindName());
    RecordReader<S> r(out, v, ctx);
    S::fields(r);
    return r.finish();
  }
  static Value write(const S& s) {
    RecordWriter<S> w(s);
    S::fields(w);
    return std::move(w.out);
  }
  static void remap(S& s, const RefRemap& m) {
    RecordRemapper<S> r(s, m);
    S::fields(r);
  }
};

// Reads a whole record from a value (a web answer, a settings block).
template <class S>
bool readRecord(const Value& v, S& out, LoadContext& ctx) {
  return FieldTraits<S>::read(v, out, ctx);
}

}  // namespace tb
