#pragma once
// Operations scheduled by name and running routines, both in scaled time.
// Entries of a removed component are dropped, never called.

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace tb {

class Component;
class World;
struct OpInfo;

namespace detail {
struct RoutineChain {
  Handle owner;  // the component that started it
  Routine::Handle root;
  Routine::Handle leaf;  // the innermost running routine, whose wait counts
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::int64_t frame = 0;
  std::function<bool()> condition;
  bool done = false;
  std::shared_ptr<void> keep;  // what made the root (a coroutine lambda), freed after its frame
};
}  // namespace detail

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // interval < 0: once. An unknown operation is logged and nothing is scheduled.
  void invoke(Component& c, std::string_view operation, double due, float interval);
  void cancel(Handle component, std::string_view operation);  // empty name: all of them
  bool isInvoking(Handle component, std::string_view operation) const;

  // `keep` is held until the routine's frame is gone (see Component::startRoutine).
  void start(Component& owner, Routine routine, std::shared_ptr<void> keep = nullptr);
  void stopRoutines(Handle component);

  // FrameStep::Scheduled.
  void run(World& world);
  void clear();

  std::size_t pendingCalls() const { return calls_.size(); }
  std::size_t runningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    Handle component;
    const OpInfo* op;
    double due;
    float interval;
    std::uint64_t seq;
    std::int64_t lastFrame;  // a zero-interval repeat runs once a frame
  };
  void runCalls(World& world);
  void runRoutines(World& world);
  void destroyChain(detail::RoutineChain& chain);

  std::vector<Call> calls_;
  // No call is due before this (it may lag behind a cancel or a repeat): a
  // frame before it looks at no call.
  double nextDue_ = std::numeric_limits<double>::infinity();
  std::uint64_t nextSeq_ = 1;
  std::vector<std::unique_ptr<detail::RoutineChain>> routines_;
};

}  // namespace tb
