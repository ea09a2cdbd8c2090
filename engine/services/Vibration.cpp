/*
 * Counts and logs each vibration and rumbles a game controller where it can. SDL's controller
 * subsystem and the pad are opened by the first call that needs them, kept for later calls and
 * released by the destructor.
 */
#include "engine/services/Vibration.h"

#include <SDL.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/World.h"
#include "engine/services/ServicesModule.h"

namespace tb {

namespace {
constexpr Uint32 rumbleMs = 400;  // about a phone's default vibration
}

Vibration::~Vibration() {
  // The pad is closed before the subsystem it belongs to shuts down.
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Vibration::vibrate() {
  ++count_;
  if (rumble_ && !sdlStarted_) {
    sdlStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!sdlStarted_) {
      Log::error(std::string("vibrate: no game controller support: ") + SDL_GetError());
      // Without this each later call would try the failed start again and log another error.
      rumble_ = false;
    }
  }
  auto* pad = static_cast<SDL_GameController*>(controller_);
  // An unplugged pad is closed here, and the search below takes the first controller that opens.
  if (pad && !SDL_GameControllerGetAttached(pad)) {
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  if (sdlStarted_ && !pad)
    for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
      if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
  controller_ = pad;
  if (pad && SDL_GameControllerRumble(pad, 0xFFFF, 0xFFFF, rumbleMs) == 0) {
    const char* name = SDL_GameControllerName(pad);
    Log::info(std::string("vibrate: rumble on ") + (name ? name : "a game controller"));
  } else {
    Log::info("vibrate");
  }
}

void Vibration::dump(Value& root) const { root.set("vibrations", count_); }

void vibrate() {
  if (World* w = World::current()) w->module<ServicesModule>().vibration().vibrate();
}

}  // namespace tb
