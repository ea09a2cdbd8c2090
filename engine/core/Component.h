#pragma once
// The base of every component. Hooks are virtual; the engine visits a type for
// a per-frame hook only when the type overrides it (see TypeInfo::hooks).
//
// A component's owner outlives it, so gameObject() is always valid inside the
// component's own hooks. Anything kept across frames about *other* objects is a
// handle (ObjectRef, Ref<T>), never a pointer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Contact.h"
#include "engine/core/Guarded.h"
#include "engine/core/Handle.h"

namespace tb {

class GameObject;
class LoadContext;
class ObjectRef;
class Routine;
class Transform;
class Value;
class World;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Components come from a pool of their own, so that the per-frame loop walks
  // memory that holds little else (see ComponentPool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // Creation: once, when the object is first active in the hierarchy.
  virtual void awake() {}
  virtual void onEnable() {}
  // Once, before the first per-frame step (in the frame after creation).
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onFocus(bool /*gained*/) {}
  // The immediate-mode debug GUI pass (UI phase of the frame).
  virtual void onGui() {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onCollisionEnter(const Contact&) {}

  // Engine components add what they show (text, sprite, colour, ...) to their
  // object's entry in the state dump.
  virtual void describe(Value& /*objectEntry*/) const {}
  // Checks beyond field types, once the data is read and its references are
  // resolved (an outline that can be built, a binding to an operation that
  // exists). Reports through ctx.fail and returns false on bad data.
  virtual bool validate(LoadContext& /*ctx*/) const { return true; }
  // The default collider outline this component gives its object, in local
  // units (a sprite's declared outline, or its bounds as a rectangle). Physics
  // asks for it when a polygon collider is added without an outline.
  virtual bool defaultOutline(std::vector<Vec2>& /*outline*/) const { return false; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return live_; }

  GameObject& gameObject() const { return *owner_; }
  // Inline in GameObject.h, where the object is complete.
  inline Transform& transform() const;
  inline World& world() const;
  Handle handle() const { return handle_; }
  const TypeInfo& type() const { return *type_; }

  template <class T>
  T* getComponent() const;

  // Operations scheduled in scaled time, by member pointer (invoke(&Thrower::Reload, 0.2f)) or by
  // their reflected name (for data: scene bindings, clip events). A delay of 0 runs in this
  // frame's scheduled-call phase; calls are dropped when the object goes. A member that is not
  // an operation listed in the type's TB_COMPONENT is a programmer error; an unknown name is
  // logged. An operation with an argument is called with the argument's zero.
  template <class T, class... A>
  void invoke(void (T::*op)(A...), float delay) {
    invoke(operationName(op), delay);
  }
  template <class T, class... A>
  void invokeRepeating(void (T::*op)(A...), float delay, float interval) {
    invokeRepeating(operationName(op), delay, interval);
  }
  template <class T, class... A>
  void cancelInvoke(void (T::*op)(A...)) {
    cancelInvoke(operationName(op));
  }
  template <class T, class... A>
  bool isInvoking(void (T::*op)(A...)) const {
    return isInvoking(operationName(op));
  }
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float delay, float interval);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;

  // A copy of the referenced template or object (World::instantiate). An empty
  // or destroyed reference gives no copy (null) and logs an error naming this
  // component's type and object.
  GameObject* instantiate(const ObjectRef& original, Vec3 position, GameObject* parent = nullptr);

  // `fn` wrapped so that it runs only while this component is alive (Guarded.h):
  //   InterstitialAd::load(unit, request, guard([this](InterstitialAd ad, auto) { held = ad; }));
  // Made once the component is added (it has no handle before).
  template <class F>
  Guarded<std::decay_t<F>> guard(F&& fn) const {
    return {handle_, std::forward<F>(fn)};
  }

  // Runs the routine up to its first wait now; the rest in the routine phase.
  void startRoutine(Routine routine);
  // The same from a callable that makes the routine, such as a coroutine
  // lambda, which is kept (captures and all) until the routine ends:
  //   startRoutine([this, target]() -> Routine { co_await WaitSeconds{1}; aimAt(target); });
  // Calling the lambda yourself, startRoutine([..]() -> Routine {..}()), leaves
  // the routine reading captures that died at the end of the statement.
  template <class F>
  requires std::is_invocable_v < std::decay_t<F>
  & > void startRoutine(F&& makeRoutine) {
    auto kept = std::make_shared<std::decay_t<F>>(std::forward<F>(makeRoutine));
    auto routine = (*kept)();  // before `kept` moves: argument order is unspecified
    startRoutineKeeping(std::move(routine), std::move(kept));
  }
  void stopAllRoutines();

 private:
  friend class World;
  friend class GameObject;
  void startRoutineKeeping(Routine routine, std::shared_ptr<void> keep);
  // The listed name of the operation that calls `op` (defined in TypeInfo.h).
  template <class T, class... A>
  std::string_view operationName(void (T::*op)(A...)) const;

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  Handle handle_;
  bool enabled_ = true;  // the component's own switch
  bool live_ = false;    // onEnable has run without a matching onDisable
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;  // torn down; no hook reaches it any more
  std::int32_t updateIndex_ = -1;
};

}  // namespace tb
