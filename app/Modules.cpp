#include "app/Modules.h"

#include <cstdlib>

#include "app/App.h"
#include "engine/services/ServicesModule.h"

namespace tb {

namespace {
// --data-dir, else the per-user data folder of the desktop.
std::string dataDirOf(const Options& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/twinblade";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/twinblade";
  return "twinblade-data";
}
}  // namespace

bool addEngineModules(App& app, World& world, const Options& options) {
  (void)app;
  // Order matters within each frame step:
  // 1. the platform: window or offscreen surface (input, focus, drawing)
  // 2. the store (written behind; writes out at focus loss, scene load, exit)
  // 3. the services (ads, web, toasts) -- before the UI, so a full-screen ad takes the pointer first
  world.module<ServicesModule>().configure({.headless = options.headless,
                                            .autoplay = options.autoplay,
                                            .activity = true,
                                            .dataDir = dataDirOf(options),
                                            .seed = options.seed});
  // 4. the UI (selection, clicks)
  // 5. physics
  // 6. animation, particles, camera shake
  // 7. sound
  return true;
}

}  // namespace tb
