#pragma once
// Runtime type information of component types: the one reflection list per
// type (fields, operations, class-wide fields) that drives loading from scene
// data, copying, the state dump, bindings by name and scheduling by name.
//
//   TB_COMPONENT(Rotate) {
//     r.field("rotate", &Rotate::rotate).field("angle", &Rotate::angle);
//   }
//
// placed in the type's .cpp registers it at start-up. The list may name
// private members when the class body says `TB_REFLECTED(Rotate);`.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/UpdateList.h"

namespace tb {

enum HookBits : std::uint32_t {
  HookAwake = 1u << 0,
  HookOnEnable = 1u << 1,
  HookStart = 1u << 2,
  HookUpdate = 1u << 3,
  HookOnDisable = 1u << 4,
  HookOnDestroy = 1u << 5,
  HookFocus = 1u << 6,
  HookGui = 1u << 7,
  HookTrigger = 1u << 8,
  HookCollision = 1u << 9,
};

class RefRemap;

// The kinds of field that can be set straight from a few numbers (what a
// clip's keys hold), besides through a Value: a bool, a float or double, and
// the short float vectors (a colour is a Vec4). Other is every other kind.
enum class FieldKind : std::uint8_t { Other, Bool, Float, Vec2, Vec3, Vec4 };

// How many numbers a kind is set from: 0 for a bool (from one number, nonzero
// is true), -1 for Other.
constexpr int numbersOf(FieldKind k) {
  switch (k) {
    case FieldKind::Bool:
      return 0;
    case FieldKind::Float:
      return 1;
    case FieldKind::Vec2:
      return 2;
    case FieldKind::Vec3:
      return 3;
    case FieldKind::Vec4:
      return 4;
    case FieldKind::Other:
      break;
  }
  return -1;
}

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Value&, LoadContext&)> read;
  std::function<Value(const Component&)> write;
  std::function<void(const Component& from, Component& to)> copy;
  std::function<void(Component&, const RefRemap&)> remap;  // empty when the field holds no reference

  // For a kind other than Other: set(c, *this, numbers) stores the field from
  // numbersOf(kind) numbers (one for a bool) exactly as read stores a Value
  // of those numbers as doubles, without making or taking apart a Value.
  // Null for Other. It finds the member in `member`, which only it reads.
  FieldKind kind = FieldKind::Other;
  void (*set)(Component&, const FieldInfo&, const float* numbers) = nullptr;
  unsigned char member[2 * sizeof(void*)] = {};
};

enum class ArgKind { None, Bool, Int, Float, String };

// The identity of the member function an operation calls, so that game code
// can schedule it by member pointer (invoke(&Thrower::Reload, ...)).
class MemberKey {
 public:
  MemberKey() = default;
  template <class M>
  requires std::is_member_function_pointer_v<M>
  static MemberKey of(M member) {
    MemberKey k;
    k.type_ = &typeid(M);
    k.member_ = std::make_shared<const M>(member);
    return k;
  }
  template <class M>
  requires std::is_member_function_pointer_v<M>
  bool is(M member) const { return type_ && *type_ == typeid(M) && *static_cast<const M*>(member_.get()) == member; }

 private:
  const std::type_info* type_ = nullptr;
  std::shared_ptr<const void> member_;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // The argument is converted from `arg`; a missing one reads as the kind's zero.
  std::function<void(Component&, const Value& arg)> call;
  MemberKey member;
};

struct TypeInfo {
  std::string name;
  std::uint32_t hooks = 0;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // The per-frame visit of a run of this type (UpdateList.h); empty for a
  // type without the hook.
  UpdateVisitor updateVisitor = nullptr;
  // Where the type's per-frame hooks run among the others': a lower order
  // runs first, and components of one order run in the order they joined.
  // Most types keep 0; a type that acts on what the others raised during the
  // frame runs after them.
  int updateOrder = 0;

  const FieldInfo* findField(std::string_view n) const;
  const OpInfo* findOp(std::string_view n) const;
  template <class M>
  requires std::is_member_function_pointer_v<M>
  const OpInfo* findOp(M member) const {
    for (const auto& o : ops)
      if (o.member.is(member)) return &o;
    return nullptr;
  }
  bool has(std::uint32_t hook) const { return (hooks & hook) != 0; }

  // Copies every reflected field; references are remapped by the caller.
  void copyFields(const Component& from, Component& to) const;
  Value dumpFields(const Component& c) const;
};

// The registry of component types and of class-wide fields.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(std::unique_ptr<TypeInfo> type);
  const TypeInfo* find(std::string_view name) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  // A class-wide field's initial value is the value it has when the first
  // world starts, so that a static may be defined before or after its type's
  // TB_COMPONENT (whose registration may run before the static's initialiser).
  struct ClassWideField {
    std::string name;  // "Type.field"
    std::function<Value()> write;
    std::function<void()> capture;  // keeps the current value as the initial one, once
    std::function<void()> reset;    // back to the initial value
  };
  void addClassWide(ClassWideField f) { classWide_.push_back(std::move(f)); }
  const std::vector<ClassWideField>& classWide() const { return classWide_; }
  // Called when a world starts: keeps the initial values not kept yet.
  void captureClassWide() const;
  // For tests only: every class-wide field back to its initial value.
  void resetClassWide() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<ClassWideField> classWide_;
};

template <class T>
const TypeInfo& typeOf();

namespace detail {
template <class T>
constexpr std::uint32_t hookMask() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::awake), void (Component::*)()>) m |= HookAwake;
  if constexpr (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()>) m |= HookOnEnable;
  if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= HookStart;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onDisable), void (Component::*)()>) m |= HookOnDisable;
  if constexpr (!std::is_same_v<decltype(&T::onDestroy), void (Component::*)()>) m |= HookOnDestroy;
  if constexpr (!std::is_same_v<decltype(&T::onFocus), void (Component::*)(bool)>) m |= HookFocus;
  if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= HookGui;
  if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(const Contact&)>) m |= HookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Contact&)>)
    m |= HookCollision;
  return m;
}

template <class F>
constexpr FieldKind fieldKindOf() {
  if constexpr (std::is_same_v<F, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<F, float> || std::is_same_v<F, double>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<F, Vec2>)
    return FieldKind::Vec2;
  else if constexpr (std::is_same_v<F, Vec3>)
    return FieldKind::Vec3;
  else if constexpr (std::is_same_v<F, Vec4>)
    return FieldKind::Vec4;
  else
    return FieldKind::Other;
}

// FieldInfo::set of a member `F C::*` kept in FieldInfo::member. The numbers
// pass through double as they do on the Value path (FieldTraits' read).
template <class C, class F>
void setFromNumbers(Component& c, const FieldInfo& info, const float* numbers) {
  F C::*member;
  std::memcpy(&member, info.member, sizeof member);
  F& out = static_cast<C&>(c).*member;
  if constexpr (std::is_same_v<F, bool>)
    out = numbers[0] != 0;
  else if constexpr (std::is_floating_point_v<F>)
    out = static_cast<F>(static_cast<double>(numbers[0]));
  else
    for (int i = 0; i < numbersOf(fieldKindOf<F>()); ++i) out[i] = static_cast<float>(static_cast<double>(numbers[i]));
}

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_integral_v<D>)
    return ArgKind::Int;
  else if constexpr (std::is_floating_point_v<D>)
    return ArgKind::Float;
  else {
    static_assert(std::is_same_v<D, std::string>, "operation arguments are bool, int, float or string");
    return ArgKind::String;
  }
}

template <class A>
std::decay_t<A> argFrom(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>)
    return v.isBool() ? v.asBool() : false;
  else if constexpr (std::is_integral_v<D>)
    return v.isNumber() ? static_cast<D>(v.asInt()) : D{};
  else if constexpr (std::is_floating_point_v<D>)
    return v.isNumber() ? static_cast<D>(v.asDouble()) : D{};
  else
    return v.isString() ? v.asString() : std::string();
}
}  // namespace detail

// The builder handed to a type's reflection list.
template <class C>
class Reflect {
 public:
  explicit Reflect(TypeInfo& type) : type_(type) {}

  template <class F>
  Reflect& field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](Component& c, const Value& v, LoadContext& ctx) {
      return FieldTraits<F>::read(v, static_cast<C&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return FieldTraits<F>::write(static_cast<const C&>(c).*member); };
    f.copy = [member](const Component& from, Component& to) {
      static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
    };
    if constexpr (HasRemap<F>::value) {
      f.remap = [member](Component& c, const RefRemap& m) { FieldTraits<F>::remap(static_cast<C&>(c).*member, m); };
    }
    if constexpr (detail::fieldKindOf<F>() != FieldKind::Other) {
      static_assert(sizeof member <= sizeof f.member);
      f.kind = detail::fieldKindOf<F>();
      f.set = &detail::setFromNumbers<C, F>;
      std::memcpy(f.member, &member, sizeof member);
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // An operation of C or of a base of C. The member pointer is kept as the
  // type of `&C::Op`, which is what invoke(&C::Op, ...) looks it up by.
  template <class B>
  Reflect& op(const char* name, void (B::*fn)()) {
    static_assert(std::is_base_of_v<B, C>, "an operation is a member of the type or of its base");
    type_.ops.push_back(
        {name, ArgKind::None, [fn](Component& c, const Value&) { (static_cast<C&>(c).*fn)(); }, MemberKey::of(fn)});
    return *this;
  }
  template <class B, class A>
  Reflect& op(const char* name, void (B::*fn)(A)) {
    static_assert(std::is_base_of_v<B, C>, "an operation is a member of the type or of its base");
    type_.ops.push_back({name, detail::argKindOf<A>(),
                         [fn](Component& c, const Value& v) { (static_cast<C&>(c).*fn)(detail::argFrom<A>(v)); },
                         MemberKey::of(fn)});
    return *this;
  }

  // A class-wide (static) field: dumped as "Type.field", reset for tests.
  template <class F>
  Reflect& classWide(const char* name, F* variable) {
    auto initial = std::make_shared<std::optional<F>>();  // read when the first world starts, not now
    TypeRegistry::instance().addClassWide({type_.name + "." + name,
                                           [variable] { return FieldTraits<F>::write(*variable); },
                                           [variable, initial] {
                                             if (!*initial) *initial = *variable;
                                           },
                                           [variable, initial] {
                                             if (*initial) *variable = **initial;
                                           }});
    return *this;
  }

  // The type's place in the per-frame visit (TypeInfo::updateOrder).
  Reflect& updateOrder(int order) {
    type_.updateOrder = order;
    return *this;
  }

  TypeInfo& type() { return type_; }

 private:
  TypeInfo& type_;
};

// Holds a type's reflection list: TB_COMPONENT defines reflect for its type.
template <class T>
struct ReflectAccess {
  static void reflect(Reflect<T>& r);
};

template <class T>
struct TypeTag {
  static inline const TypeInfo* info = nullptr;
};

namespace detail {
[[noreturn]] void unregisteredType(const char* typeidName);
[[noreturn]] void unlistedOperation(const TypeInfo& type, const char* memberTypeidName);
}  // namespace detail

// A type used without a reflection list (or before it is registered) is a programmer error.
template <class T>
const TypeInfo& typeOf() {
  const TypeInfo* info = TypeTag<T>::info;
  if (!info) detail::unregisteredType(typeid(T).name());
  return *info;
}

template <class T>
bool registerComponent(const char* name, void (*reflect)(Reflect<T>&)) {
  auto type = std::make_unique<TypeInfo>();
  type->name = name;
  type->hooks = detail::hookMask<T>();
  type->create = [] { return std::unique_ptr<Component>(new T()); };
  type->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  if constexpr ((detail::hookMask<T>() & HookUpdate) != 0) type->updateVisitor = &visitUpdates<T>;
  TypeTag<T>::info = type.get();
  Reflect<T> r(*type);
  reflect(r);
  TypeRegistry::instance().add(std::move(type));
  return true;
}

template <class T>
T* GameObject::addComponent() {
  return static_cast<T*>(addComponent(typeOf<T>()));
}

template <class T>
T* Component::getComponent() const {
  return owner_->template getComponent<T>();
}

template <class T, class... A>
std::string_view Component::operationName(void (T::*op)(A...)) const {
  static_assert(std::is_base_of_v<Component, T>, "schedule a member function of a component");
  const OpInfo* info = type().findOp(op);
  if (!info) detail::unlistedOperation(type(), typeid(op).name());
  return info->name;
}

}  // namespace tb

// The type's reflection list is the body of ReflectAccess<Type>::reflect;
// TB_REFLECTED(Type) inside the class makes ReflectAccess<Type> a friend, so
// the list may name private fields and operations. Written at global scope or
// directly in namespace tb (a type of another namespace: `using ns::Type;` at
// global scope, then TB_COMPONENT(Type)).
#define TB_COMPONENT(Type)                                                       \
  template <>                                                                    \
  void tb::ReflectAccess<Type>::reflect(::tb::Reflect<Type>& r);                 \
  [[maybe_unused]] static const bool tbRegistered_##Type =                       \
      ::tb::registerComponent<Type>(#Type, &::tb::ReflectAccess<Type>::reflect); \
  template <>                                                                    \
  void tb::ReflectAccess<Type>::reflect([[maybe_unused]] ::tb::Reflect<Type>& r)

// Inside a component's class body (any access section): lets its reflection
// list, TB_COMPONENT(Type) { ... } in the .cpp, name private members.
#define TB_REFLECTED(Type) friend struct ::tb::ReflectAccess<Type>
