#include "engine/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <string_view>

#include "engine/core/World.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {

[[maybe_unused]] const bool registered = registerSettingsRecord<DeviceSettings>("device");

bool isMobileInterface(std::string_view name) {
  for (std::string_view prefix : {"wwan", "ppp", "rmnet", "wwp"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

Reachability machineReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return Reachability::NotReachable;
  Reachability best = Reachability::NotReachable;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || !i->ifa_name) continue;
    const int family = i->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (!isMobileInterface(i->ifa_name)) {
      best = Reachability::ViaLocalNetwork;
      break;
    }
    best = Reachability::ViaMobileData;
  }
  freeifaddrs(list);
  return best;
}

Reachability internetReachability(const World& world) {
  const ServicesModule* m = world.findModule<ServicesModule>();
  const ReachabilitySetting setting = m ? m->device().reachability : ReachabilitySetting::Default;
  const bool headless = m ? m->headless() : true;
  switch (setting) {
    case ReachabilitySetting::None:
      return Reachability::NotReachable;
    case ReachabilitySetting::Mobile:
      return Reachability::ViaMobileData;
    case ReachabilitySetting::Local:
      return Reachability::ViaLocalNetwork;
    case ReachabilitySetting::Auto:
      return machineReachability();
    case ReachabilitySetting::Default:
      break;
  }
  return headless ? Reachability::ViaLocalNetwork : machineReachability();
}

Reachability internetReachability() {
  const World* w = World::current();
  return w ? internetReachability(*w) : Reachability::NotReachable;
}

}  // namespace tb
