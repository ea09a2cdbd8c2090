#include <emscripten/emscripten.h>

#include "engine/services/Reachability.h"

// The browser's network state: navigator.onLine. The page cannot tell mobile
// data from a local network, so online reads as a local network.

namespace tb {

Reachability machineReachability() {
  const int online = EM_ASM_INT({ return (typeof navigator == 'undefined' || navigator.onLine) ? 1 : 0; });
  return online ? Reachability::ViaLocalNetwork : Reachability::NotReachable;
}

}  // namespace tb
