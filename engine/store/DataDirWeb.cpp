#include <emscripten/emscripten.h>

#include "engine/store/DataDir.h"

namespace tb {

// web/pre.js mounts /data on IndexedDB and reads it back before main().
std::string resolveDataDir(const std::string& given) { return given.empty() ? std::string("/data") : given; }

void syncDataDir() {
  EM_ASM({
    if (Module['tbSyncData']) Module['tbSyncData']();
  });
}

}  // namespace tb
