#include "app/Modules.h"

#include "app/App.h"
#include "engine/physics/PhysicsWorld.h"

namespace tb {

bool addEngineModules(App& app, World& world, const Options& options) {
  (void)app;
  (void)options;
  // Order matters within each frame step:
  // 1. the platform: window or offscreen surface (input, focus, drawing)
  // 2. the store (written behind; writes out at focus loss, scene load, exit)
  // 3. the services (ads, web, toasts) -- before the UI, so a full-screen ad takes the pointer first
  // 4. the UI (selection, clicks)
  // 5. physics
  world.module<PhysicsWorld>();
  // 6. animation, particles, camera shake
  // 7. sound
  return true;
}

}  // namespace tb
