/*
 * Turns the "Type.operation" text of a scene binding into a call on a component. The check at load
 * and the call at click share one path: split the text, look up the type and its operation, then
 * find such a component on the target. Nothing found is kept between the two, so the text is
 * resolved afresh for each call.
 */
#include "engine/ui/Binding.h"

#include "engine/base/Log.h"
#include "engine/core/LoadContext.h"
#include "engine/core/TypeInfo.h"

namespace tb {

namespace {

struct Resolved {
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  std::string error;
};

// On failure `op` is null and `error` says why, though `type` may be set. The split is at the
// first dot: "A.b.c" looks for "b.c" on A.
Resolved resolve(const std::string& call) {
  Resolved r;
  auto dot = call.find('.');
  if (dot == std::string::npos) {
    r.error = "expected \"Component.operation\", got '" + call + "'";
    return r;
  }
  r.type = TypeRegistry::instance().find(std::string_view(call).substr(0, dot));
  if (!r.type) {
    r.error = "no component type '" + call.substr(0, dot) + "'";
    return r;
  }
  r.op = r.type->findOp(std::string_view(call).substr(dot + 1));
  if (!r.op) r.error = r.type->name + " has no operation '" + call.substr(dot + 1) + "'";
  return r;
}

// A null argument suits every kind; None accepts nothing else.
bool argSuits(ArgKind kind, const Value& v) {
  switch (kind) {
    case ArgKind::None:
      return v.isNull();
    case ArgKind::Bool:
      return v.isNull() || v.isBool();
    case ArgKind::Int:
      return v.isNull() || v.isInt();
    case ArgKind::Float:
      return v.isNull() || v.isNumber();
    case ArgKind::String:
      return v.isNull() || v.isString();
  }
  return false;
}

// Where several components match, the first in the object's order is taken.
Component* componentOf(const GameObject& o, const TypeInfo& type) {
  for (const auto& c : o.components())
    if (type.isInstance(*c)) return c.get();
  return nullptr;
}

}  // namespace

bool Binding::check(LoadContext& ctx, const GameObject& self) const {
  Resolved r = resolve(call);
  if (!r.op) return ctx.fail(r.error);
  if (!argSuits(r.op->arg, arg.value))
    return ctx.fail(call + (r.op->arg == ArgKind::None ? " takes no argument" : " takes an argument of another kind"));
  // Only an unset target means `self`; one that is set but finds no object is an error.
  const GameObject* o = target.isSet() ? target.get() : &self;
  if (!o) return ctx.fail("the target object is missing");
  if (!componentOf(*o, *r.type)) return ctx.fail("'" + o->name() + "' has no " + r.type->name);
  return true;
}

void Binding::invoke(GameObject& self) const {
  Resolved r = resolve(call);
  GameObject* o = target.isSet() ? target.get() : &self;
  // `op` is tested first: when it is set, `type` is set too, so the dereference is valid.
  Component* c = (r.op && o) ? componentOf(*o, *r.type) : nullptr;
  if (!c) {
    Log::error("click: cannot call " + call + (r.error.empty() ? ": its target is gone" : ": " + r.error));
    return;
  }
  // The argument's kind is not tested here, only in check().
  r.op->call(*c, arg.value);
}

bool checkBindings(const std::vector<Binding>& list, LoadContext& ctx, const GameObject& self) {
  bool ok = true;
  const std::string base = ctx.field;
  for (std::size_t i = 0; i < list.size(); ++i) {
    ctx.field = base + "[" + std::to_string(i) + "]";
    // check() stands before `ok` so that later bindings are still reported after a failure.
    ok = list[i].check(ctx, self) && ok;
  }
  ctx.field = base;
  return ok;
}

void invokeBindings(const std::vector<Binding>& list, GameObject& self) {
  ObjectRef alive(&self);
  // A call may change the list or remove its owner: work on a copy.
  auto copy = list;
  for (const Binding& b : copy) {
    if (!alive) return;
    b.invoke(*alive.get());
  }
}

}  // namespace tb
