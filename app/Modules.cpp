#include "app/Modules.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/HeapTuning.h"
#include "app/InputRecorder.h"
#include "app/bots/JuiceBot.h"
#include "app/bots/KnifeBot.h"
#include "engine/anim/AnimationModule.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/RenderModule.h"
#include "engine/gfx/WindowModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/services/ServicesModule.h"
#include "engine/store/StoreModule.h"
#include "engine/ui/UiModule.h"

namespace tb {

bool addEngineModules(App& app, World& world, const Options& options) {
  // Order matters within each frame step:
  // 1. the platform: window or offscreen surface (input, focus, drawing)
  if (!options.headless) {
    auto window = std::make_unique<WindowModule>();
    std::string error;
    if (!window->open(world, error)) {
      std::fprintf(stderr, "twinblade: %s (run with --headless to play without a display)\n", error.c_str());
      return false;
    }
    internals(world).addModule(std::move(window));
  }
  // the autoplay bots read the scene and set this frame's input, after the platform's own;
  // each acts only while its game's scene is loaded
  if (options.autoplay) {
    internals(world).addModule(std::make_unique<JuiceBot>(options.autoplaySwitch));
    internals(world).addModule(std::make_unique<KnifeBot>(options.autoplaySwitch));
  }
  const std::string& dir = app.dataDir();
  // 2. the store (written behind; writes out at focus loss, scene load, exit)
  {
    auto store = dir.empty() ? std::make_unique<StoreModule>() : std::make_unique<StoreModule>(dir);
    for (const auto& [key, value] : options.prefInts) store->store().setInt(key, value);
    for (const auto& [key, value] : options.prefTexts) store->store().setText(key, value);
    internals(world).addModule(std::move(store));
  }
  // 3. the services (ads, web, toasts) -- before the UI, so a full-screen ad takes the pointer first
  world.module<ServicesModule>().configure({.headless = options.headless,
                                            .autoplay = options.autoplay,
                                            .activity = true,
                                            .dataDir = dir.empty() ? std::string(".") : dir,
                                            .seed = options.seed});
  // 4. the UI (selection, clicks)
  internals(world).addModule(std::make_unique<UiModule>());
  // 5. physics
  world.module<PhysicsModule>();
  // 6. animation, particles, camera shake
  // (module<> rather than addModule: the scene check before this has already
  // made the animation and sound modules, to parse controllers and presets.)
  world.module<AnimationModule>();
  // 7. sound: heard only with a window; headless runs just record the plays
  AudioModule& audio = world.module<AudioModule>();
  if (!options.headless) audio.openDevice();
  // 8. drawing, last: it draws what every other module left for this frame
  {
    auto render = std::make_unique<RenderModule>();
    render->drawHeadless(options.drawHeadless);
    render->keepRastersIn(app.rasterCache());
    internals(world).addModule(std::move(render));
  }
  // 9. the heap's free pages given back after a scene load, once every module has seen the load
  internals(world).addModule(std::make_unique<HeapReturn>());
  // 10. the input recording (--record, or beside --log), after every module that makes input
  {
    std::string error;
    if (auto recorder = InputRecorder::fromOptions(options, world.clock().now(), error))
      internals(world).addModule(std::move(recorder));
    else if (!error.empty()) {
      std::fprintf(stderr, "twinblade: %s\n", error.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace tb
