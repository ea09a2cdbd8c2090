/*
 * Reads the machine's clock until simulate() is called; from then on the time is start_ plus the
 * seconds summed by advance(), so it stands still between those calls.
 */
#include "engine/base/DeviceClock.h"

#include <ctime>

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

int DeviceClock::utcOffsetMinutes() const {
  if (simulated_) return offsetMinutes_;
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // tm_gmtoff counts seconds east of UTC, daylight saving included: 7200 gives 120.
  return static_cast<int>(local.tm_gmtoff / 60);
}

void DeviceClock::advance(double seconds) {
  if (simulated_) elapsed_ += seconds;
}

}  // namespace tb
