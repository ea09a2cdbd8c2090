#pragma once
// A subsystem the frame drives (platform window, UI, physics, animation,
// rendering, store, services). Each override is called in its step of the
// frame, in the order modules were added; a module that does not need a step
// leaves it alone.

namespace tb {

class Value;
class World;

class Module {
 public:
  virtual ~Module() = default;

  // 1. Read platform input into world.input(); queued main-thread work runs after.
  virtual void platformEvents(World&) {}
  // 3. Pointer selection, clicks.
  virtual void uiEvents(World&) {}
  // 5. One fixed step of `dt` scaled seconds (sync, step, write back, contacts).
  virtual void fixedStep(World&, float /*dt*/) {}
  // 8. Animators, particles, camera shake.
  virtual void lateUpdate(World&) {}
  // 9. Drawing.
  virtual void render(World&) {}
  // 10. After removals, before a requested scene load.
  virtual void endFrame(World&) {}

  virtual void focusChanged(World&, bool /*gained*/) {}
  // Before the objects of the old scene are removed, and after the new scene's
  // objects were created.
  virtual void sceneUnloading(World&) {}
  virtual void sceneLoaded(World&) {}
  // A normal end of the app.
  virtual void shutdown(World&) {}
  // Adds or fills top-level keys of the state dump.
  virtual void dump(const World&, Value& /*root*/) const {}
};

}  // namespace tb
