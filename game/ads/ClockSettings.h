#pragma once
// The "clock" block of the settings file: where the reward timers fetch the
// current time, and whether they do. With no address (the default) they read
// the device clock, so the game works offline and runs never leave the
// machine. The address must be http or https; a bad block stops the app
// before the first frame with the file and key named.

#include <string>

namespace tb {

class World;

struct ClockSettings {
  std::string worldClockUrl;     // empty: the device clock
  bool useWorldClockApi = true;  // false: the device clock even with an address

  template <class R>
  static void fields(R& r) {
    r("worldClockUrl", &ClockSettings::worldClockUrl)("useWorldClockApi", &ClockSettings::useWorldClockApi);
  }
};

ClockSettings clockSettings(const World& world);

}  // namespace tb
