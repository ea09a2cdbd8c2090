#include "engine/base/DeviceClock.h"

namespace tb {

DeviceClock::TimePoint DeviceClock::now() const {
  if (!simulated_) return std::chrono::system_clock::now();
  return start_ +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(elapsed_));
}

void DeviceClock::simulate(TimePoint start) {
  simulated_ = true;
  start_ = start;
  elapsed_ = 0;
}

void DeviceClock::advance(double seconds) {
  if (simulated_) elapsed_ += seconds;
}

}  // namespace tb
