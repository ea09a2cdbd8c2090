#pragma once
// Internet reachability, as the game asks for it: not reachable, reachable
// through mobile data, or through a local network. The "device" settings block
// fixes it ("none", "mobile", "local") or reads the machine's network state
// ("auto"). Without a setting ("default"), a window reads the machine and a headless run
// says "local", so headless dumps do not depend on the machine.

#include <span>

namespace tb {

class World;

enum class Reachability { NotReachable, ViaMobileData, ViaLocalNetwork };

// "default": the machine's state in a window, "local" when headless.
enum class ReachabilitySetting { Default, Auto, None, Mobile, Local };
inline std::span<const char* const> enumNames(ReachabilitySetting*) {
  static const char* const names[] = {"default", "auto", "none", "mobile", "local"};
  return names;
}

struct DeviceSettings {
  ReachabilitySetting reachability = ReachabilitySetting::Default;
  bool rumble = true;  // vibrate a connected game controller (never when headless)

  template <class R>
  static void fields(R& r) {
    r("reachability", &DeviceSettings::reachability)("rumble", &DeviceSettings::rumble);
  }
};

Reachability internetReachability(const World& world);
// The current world's; NotReachable with no world.
Reachability internetReachability();
// The machine's own state: an interface that is up, not loopback, with an
// address; a wireless-WAN or point-to-point one counts as mobile data.
Reachability machineReachability();

}  // namespace tb
