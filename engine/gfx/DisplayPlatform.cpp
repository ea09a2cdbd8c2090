#include "engine/gfx/DisplayPlatform.h"

#include <SDL_timer.h>

#include <cstdlib>

namespace tb {

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void paceFrame(std::uint64_t& lastPresent) {
  // A display that does not pace presents at once: hold the frame to 60 Hz.
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  if (lastPresent) {
    double elapsed = double(now - lastPresent) / freq;
    if (elapsed < 1.0 / 60 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60 - elapsed) * 1000));
  }
  lastPresent = SDL_GetPerformanceCounter();
}

}  // namespace tb
