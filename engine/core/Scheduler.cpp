#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace tb {

namespace {
// A due time that is not a number is never later than now (the scan's test
// `due > now` fails for it): it makes the earliest due minus infinity.
void lowerTo(double& earliest, double due) {
  if (std::isnan(due))
    earliest = -std::numeric_limits<double>::infinity();
  else if (due < earliest)
    earliest = due;
}
}  // namespace

Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  calls_.clear();
  nextDue_ = std::numeric_limits<double>::infinity();
  for (auto& r : routines_) destroyChain(*r);
  routines_.clear();
}

void Scheduler::invoke(Component& c, std::string_view operation, double due, float interval) {
  const OpInfo* op = c.type().findOp(operation);
  if (!op) {
    Log::error("Trying to Invoke method: " + c.type().name + "." + std::string(operation) + " couldn't be called.");
    return;
  }
  calls_.push_back({c.handle(), op, due, interval, nextSeq_++, -1});
  lowerTo(nextDue_, due);
}

void Scheduler::cancel(Handle component, std::string_view operation) {
  std::erase_if(calls_, [&](const Call& call) {
    return call.component == component && (operation.empty() || call.op->name == operation);
  });
}

bool Scheduler::isInvoking(Handle component, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return call.component == component && (operation.empty() || call.op->name == operation);
  });
}

void Scheduler::run(World& world) {
  // Most frames have no call due and no routine running: the phases' own
  // entries (register saves and all) cost more than these tests.
  if (!(nextDue_ > world.time().time)) runCalls(world);
  if (!routines_.empty()) runRoutines(world);
}

void Scheduler::runCalls(World& world) {
  const double now = world.time().time;
  if (nextDue_ > now) return;
  const std::int64_t frame = world.time().frameCount;
  const std::uint64_t phaseStart = nextSeq_;  // calls scheduled during this phase wait for the next
  // A repeat that fell far behind catches up, but never without bound.
  constexpr int maxCatchUp = 64;
  int budget = maxCatchUp * static_cast<int>(calls_.size() + 1);
  while (budget-- > 0) {
    std::size_t best = calls_.size();
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      const Call& c = calls_[i];
      if (c.seq >= phaseStart || c.due > now) continue;
      if (c.interval == 0.0f && c.lastFrame == frame) continue;
      if (best == calls_.size() || c.due < calls_[best].due || (c.due == calls_[best].due && c.seq < calls_[best].seq))
        best = i;
    }
    if (best == calls_.size()) break;
    Call call = calls_[best];
    Component* target = world.component(call.component);
    if (call.interval < 0 || !target) {
      calls_.erase(calls_.begin() + static_cast<std::ptrdiff_t>(best));
    } else {
      calls_[best].due += call.interval;
      calls_[best].lastFrame = frame;
    }
    if (target) call.op->call(*target, Value());
  }
  // The earliest due of what is left, the calls made in this phase too.
  nextDue_ = std::numeric_limits<double>::infinity();
  for (const Call& c : calls_) lowerTo(nextDue_, c.due);
}

void Scheduler::start(Component& owner, Routine routine, std::shared_ptr<void> keep) {
  Routine::Handle h = routine.release();
  if (!h) return;
  auto chain = std::make_unique<detail::RoutineChain>();
  chain->keep = std::move(keep);
  chain->owner = owner.handle();
  chain->root = h;
  chain->leaf = h;
  h.promise().chain = chain.get();
  routines_.push_back(std::move(chain));
  // Runs up to its first wait now, as the caller expects.
  h.resume();
}

void Scheduler::stopRoutines(Handle component) {
  for (auto& r : routines_)
    if (r->owner == component && !r->done) {
      r->done = true;
      r->wait = detail::WaitKind::None;
    }
}

void Scheduler::destroyChain(detail::RoutineChain& chain) {
  if (chain.root) chain.root.destroy();  // the root's frame owns its awaited children
  chain.root = {};
  chain.leaf = {};
  chain.keep.reset();  // only now: the frame's locals may have used it as they were destroyed
}

void Scheduler::runRoutines(World& world) {
  const double now = world.time().time;
  const std::int64_t frame = world.time().frameCount;
  const std::size_t count = routines_.size();  // routines started now wait for the next frame
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    detail::RoutineChain& c = *routines_[i];
    if (c.done || !world.component(c.owner)) continue;
    bool ready = false;
    switch (c.wait) {
      case detail::WaitKind::None:
        ready = true;
        break;
      case detail::WaitKind::Seconds:
        ready = now >= c.until;
        break;
      case detail::WaitKind::Frame:
        ready = frame > c.frame;
        break;
      case detail::WaitKind::Until:
        ready = c.condition && c.condition();
        break;
    }
    if (!ready) continue;
    c.wait = detail::WaitKind::None;
    c.condition = nullptr;
    c.leaf.resume();
  }
  // Drop finished routines and those whose component is gone.
  for (auto& r : routines_)
    if (r->done || !world.component(r->owner)) destroyChain(*r);
  std::erase_if(routines_, [](const auto& r) { return !r->root; });
}

}  // namespace tb
