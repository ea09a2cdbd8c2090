#pragma once
// A small JSON-shaped value: the common currency of scene data, reflection,
// settings and the state dump. Objects keep their keys in insertion order so
// that dumps are byte-identical from run to run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tb {

class Value {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object };
  using Array = std::vector<Value>;
  using Member = std::pair<std::string, Value>;
  using Object = std::vector<Member>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int i) : data_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : data_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : data_(i) {}
  Value(std::size_t i) : data_(static_cast<std::int64_t>(i)) {}
  Value(double d) : data_(d) {}
  // Stored as the double nearest the float's shortest decimal form, so that
  // 0.1f dumps as 0.1.
  Value(float f);
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}

  static Value array() { return Value(Array{}); }
  static Value object() {
    Value v;
    v.data_ = Object{};
    return v;
  }

  Kind kind() const { return static_cast<Kind>(data_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isInt() const { return kind() == Kind::Int; }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }

  bool asBool() const { return std::get<bool>(data_); }
  std::int64_t asInt() const;  // an integral float converts; callers check isNumber first
  double asDouble() const;
  const std::string& asString() const { return std::get<std::string>(data_); }
  const Array& asArray() const { return std::get<Array>(data_); }
  Array& asArray() { return std::get<Array>(data_); }
  const Object& asObject() const { return std::get<Object>(data_); }
  Object& asObject() { return std::get<Object>(data_); }

  // Object access. find() returns null when absent or when this is no object.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Inserts (or replaces) a member, turning a null value into an object.
  Value& set(std::string_view key, Value v);
  Value& operator[](std::string_view key);
  void push(Value v);  // appends to an array, turning a null value into one
  std::size_t size() const;
  bool erase(std::string_view key);

  // Compact JSON text; floats in shortest round-trip form.
  std::string toJson() const;
  // Indented JSON text for files people read.
  std::string toPrettyJson(int indent = 2) const;

  friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

  const char* kindName() const;

 private:
  void write(std::string& out, int indent, int depth) const;
  std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, Array, Object> data_;
};

}  // namespace tb
