/*
 * Judges the machine's network state in one walk over its interfaces, sending no traffic.
 * Loopback, stopped and non-IP interfaces are skipped; the names of the rest decide between mobile
 * data and a local network.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include <string_view>

#include "engine/services/Reachability.h"

// The desktop's network state, from the interface list. The browser's
// variant is ReachabilityWeb.cpp.

namespace tb {

namespace {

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
    // A local network outranks mobile data, so the first one ends the walk, while a mobile match
    // such as "ppp0" keeps looking.
    if (!isMobileInterface(i->ifa_name)) {
      best = Reachability::ViaLocalNetwork;
      break;
    }
    best = Reachability::ViaMobileData;
  }
  freeifaddrs(list);
  return best;
}

}  // namespace tb
