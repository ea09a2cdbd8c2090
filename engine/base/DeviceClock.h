#pragma once
// The device's wall clock. Real by default; the harness can start it at a
// given moment and, when headless, advance it with unscaled frame time only,
// so runs are reproducible. Times are UTC; utcOffsetMinutes() gives local time.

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
  // The device's offset from UTC in minutes at the current moment: the
  // machine's time zone for the real clock; for a simulated one the offset it
  // was given (0 unless set), so headless runs do not depend on the machine.
  int utcOffsetMinutes() const;
  void setUtcOffset(int minutes) { offsetMinutes_ = minutes; }

 private:
  bool simulated_ = false;
  TimePoint start_{};
  double elapsed_ = 0;
  int offsetMinutes_ = 0;
};

}  // namespace tb
