#pragma once
// The device's wall clock. Real by default; the harness can start it at a
// given moment and, when headless, advance it with unscaled frame time only,
// so runs are reproducible.

#include <chrono>

namespace tb {

class DeviceClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint now() const;
  // From here on the clock reads `start` plus the unscaled time advanced.
  void simulate(TimePoint start);
  bool simulated() const { return simulated_; }
  void advance(double seconds);

 private:
  bool simulated_ = false;
  TimePoint start_{};
  double elapsed_ = 0;
};

}  // namespace tb
