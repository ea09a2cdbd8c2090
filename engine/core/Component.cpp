/*
 * Passes a component's requests on to its world: the enabled switch to the internals, timed calls
 * and routines to the scheduler, copies to instantiate.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb {

void Component::setEnabled(bool on) { internals(owner_->world()).setEnabled(*this, on); }

void Component::invoke(std::string_view operation, float delay) {
  World& w = world();
  // The scheduler takes a due time, not a delay: 0.2 at time 10 becomes 10.2. The -1 marks a call
  // that does not repeat.
  w.scheduler().invoke(*this, operation, w.time().time + delay, -1.0f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float interval) {
  World& w = world();
  // A negative interval is raised to 0, because below zero would mean a single call.
  w.scheduler().invoke(*this, operation, w.time().time + delay, interval < 0 ? 0.0f : interval);
}

void Component::cancelInvoke(std::string_view operation) {
  // An empty name is what cancelInvoke() sends to drop all calls, so it must not get through here.
  if (!operation.empty()) world().scheduler().cancel(handle_, operation);
}

void Component::cancelInvoke() { world().scheduler().cancel(handle_, {}); }

bool Component::isInvoking(std::string_view operation) const {
  return world().scheduler().isInvoking(handle_, operation);
}

GameObject* Component::instantiate(const ObjectRef& original, Vec3 position, GameObject* parent) {
  if (!original) {
    Log::error(type().name + " on '" + gameObject().path() + "': instantiate from " +
               (original.isSet() ? "a destroyed" : "an empty") + " template reference; no copy made");
    return nullptr;
  }
  return world().instantiate(original, position, parent);
}

void Component::startRoutine(Routine routine) { startRoutineKeeping(std::move(routine), nullptr); }

void Component::startRoutineKeeping(Routine routine, std::shared_ptr<void> keep) {
  // After teardown the routine is dropped without being started.
  if (removed_) return;
  world().scheduler().start(*this, std::move(routine), std::move(keep));
}

void Component::stopAllRoutines() { world().scheduler().stopRoutines(handle_); }

}  // namespace tb
