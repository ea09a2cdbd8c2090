#pragma once
// The online clock service's answer, read by field name. Only currentDateTime
// is used (in the timers' worldClockFMT) and required, as a text; the other
// fields are read when present (a null reads as empty), and unknown keys are
// ignored.

#include <cstdint>
#include <string>

namespace tb {

struct WorldClock {
  std::string currentDateTime;
  std::string utcOffset;
  std::string dayOfTheWeek;
  std::string timeZoneName;
  std::int64_t currentFileTime = 0;
  std::string ordinalDate;
  std::string serviceResponse;

  template <class R>
  static void fields(R& r) {
    r("currentDateTime", &WorldClock::currentDateTime)("utcOffset", &WorldClock::utcOffset)(
        "dayOfTheWeek", &WorldClock::dayOfTheWeek)("timeZoneName", &WorldClock::timeZoneName)(
        "currentFileTime", &WorldClock::currentFileTime)("ordinalDate", &WorldClock::ordinalDate)(
        "serviceResponse", &WorldClock::serviceResponse);
  }
};

// False, with what is wrong in `error`, for anything but a JSON object with a
// text currentDateTime and fields of the right kinds. Never throws or crashes.
bool readWorldClock(const std::string& text, WorldClock& out, std::string& error);

}  // namespace tb
