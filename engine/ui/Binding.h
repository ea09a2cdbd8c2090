#pragma once
// A call bound in scene data: {"target": "Canvas/Panel", "call":
// "ButtonManager.NoThanks", "arg": 2}. The target defaults to the object that
// holds the binding; the operation must exist on a component of that type on
// the target, and the argument must suit it (checked when the scene loads).

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Refs.h"

namespace tb {

class GameObject;

// Any JSON value, kept as it is.
struct BindingArg {
  Value value;
  friend bool operator==(const BindingArg&, const BindingArg&) = default;
};

template <>
struct FieldTraits<BindingArg> {
  static bool read(const Value& v, BindingArg& out, LoadContext&) {
    out.value = v;
    return true;
  }
  static Value write(const BindingArg& a) { return a.value; }
};

struct Binding {
  ObjectRef target;
  std::string call;  // "Type.operation"
  BindingArg arg;

  template <class R>
  static void fields(R& r) {
    r("target", &Binding::target)("call", &Binding::call)("arg", &Binding::arg);
  }

  // Reports a bad binding through ctx; `self` holds it.
  bool check(LoadContext& ctx, const GameObject& self) const;
  // Calls the operation; logs an error when the target or its component is gone.
  void invoke(GameObject& self) const;
};

// Checks every binding of a list field ("Type.field[i]" in messages).
bool checkBindings(const std::vector<Binding>& list, LoadContext& ctx, const GameObject& self);
// Calls them in order; stops when `self` is removed by one of them.
void invokeBindings(const std::vector<Binding>& list, GameObject& self);

}  // namespace tb
