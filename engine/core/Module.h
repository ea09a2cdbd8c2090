#pragma once
// A subsystem the frame drives (platform window, UI, physics, animation,
// rendering, store, services). Each override is called in its step of the
// frame, in the order modules were added; a module that does not need a step
// leaves it alone. The base's empty steps note that they ran: from then on the
// frame skips that module in that step, so an override must not call them.

#include <cstdint>

namespace tb {

class Value;
class World;

// The frame, in the order World runs it (tests rely on it). This list is the
// one description of the order; everything else names its steps.
enum class FrameStep {
  PlatformEvents = 1,  // platform input into world.input(), then queued main-thread work (World::post)
  Focus,               // focus hooks, one call per focus change of the frame
  UiEvents,            // pointer selection and clicks, then the debug GUI pass
  Starts,              // start hooks of components that went live since
  FixedSteps,          // physics fixed steps, 0.02 s of scaled time each
  Updates,             // per-frame hooks
  Scheduled,           // scheduled calls, then routines
  LateUpdate,          // animators, particles, camera shake
  Render,              // drawing
  EndFrame,            // removals, the modules' end of frame, then a requested scene load
};

class Module {
 public:
  virtual ~Module() = default;

  // FrameStep::PlatformEvents: read platform input into world.input(); queued
  // main-thread work runs after.
  virtual void platformEvents(World&) { leave(FrameStep::PlatformEvents); }
  // FrameStep::UiEvents: pointer selection, clicks.
  virtual void uiEvents(World&) { leave(FrameStep::UiEvents); }
  // FrameStep::FixedSteps: one fixed step of `dt` scaled seconds (sync, step,
  // write back, contacts).
  virtual void fixedStep(World&, float /*dt*/) { leave(FrameStep::FixedSteps); }
  // FrameStep::LateUpdate: animators, particles, camera shake.
  virtual void lateUpdate(World&) { leave(FrameStep::LateUpdate); }
  // FrameStep::Render: drawing.
  virtual void render(World&) { leave(FrameStep::Render); }
  // FrameStep::EndFrame: after removals, before a requested scene load.
  virtual void endFrame(World&) { leave(FrameStep::EndFrame); }

  // FrameStep::Focus, before the components' focus hooks.
  virtual void focusChanged(World&, bool /*gained*/) {}
  // Before the objects of the old scene are removed, and after the new scene's
  // objects were created.
  virtual void sceneUnloading(World&) {}
  virtual void sceneLoaded(World&) {}
  // A normal end of the app.
  virtual void shutdown(World&) {}
  // Adds or fills top-level keys of the state dump.
  virtual void dump(const World&, Value& /*root*/) const {}

  // Whether the base's empty hook of `step` ran for this module.
  bool leaves(FrameStep step) const { return (left_ >> static_cast<int>(step) & 1u) != 0; }

 private:
  void leave(FrameStep step) { left_ |= 1u << static_cast<int>(step); }
  std::uint32_t left_ = 0;
};

}  // namespace tb
