/*
 * Passes control between nested routines, which share one chain record whose leaf is the innermost
 * running one. Awaiting a child starts it at once, and its end resumes the parent. A wait only
 * writes its kind and data into the chain.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace tb {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.chain) p.chain->leaf = p.parent;
    return p.parent;
  }
  // The outermost routine ended: control returns to whoever resumed it.
  if (p.chain) p.chain->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  Log::error("a routine ended with an exception");
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.parent = parent;
  // Set before the child runs, because its own waits and children reach the record through this
  // pointer.
  child.chain = parent.promise().chain;
  if (child.chain) child.chain->leaf = handle_;
  return handle_;
}

namespace {
detail::RoutineChain* chainOf(Routine::Handle h) { return h.promise().chain; }
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (auto* c = chainOf(h)) {
    c->wait = detail::WaitKind::Seconds;
    // At time 10, WaitSeconds{0.5f} stores 10.5.
    c->until = World::current()->time().time + seconds;
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (auto* c = chainOf(h)) {
    c->wait = detail::WaitKind::Frame;
    c->frame = World::current()->time().frameCount;
  }
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  if (auto* c = chainOf(h)) {
    c->wait = detail::WaitKind::Until;
    c->condition = condition;
  }
}

}  // namespace tb
