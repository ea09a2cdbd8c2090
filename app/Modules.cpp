#include "app/Modules.h"

#include "app/App.h"
#include "engine/store/DataDir.h"
#include "engine/store/StoreModule.h"

namespace tb {

bool addEngineModules(App& app, World& world, const Options& options) {
  (void)app;
  (void)world;
  (void)options;
  // Order matters within each frame step:
  // 1. the platform: window or offscreen surface (input, focus, drawing)
  // 2. the store (written behind; writes out at focus loss, scene load, exit)
  {
    const std::string dir = resolveDataDir(options.dataDir);
    auto store = dir.empty() ? std::make_unique<StoreModule>() : std::make_unique<StoreModule>(dir);
    for (const auto& [key, value] : options.prefInts) store->store().setInt(key, value);
    for (const auto& [key, value] : options.prefTexts) store->store().setText(key, value);
    world.addModule(std::move(store));
  }
  // 3. the services (ads, web, toasts) -- before the UI, so a full-screen ad takes the pointer first
  // 4. the UI (selection, clicks)
  // 5. physics
  // 6. animation, particles, camera shake
  // 7. sound
  return true;
}

}  // namespace tb
