#include <SDL_timer.h>

#include "engine/gfx/DisplayPlatform.h"

namespace tb {

bool displayAvailable() { return true; }

// requestAnimationFrame paces the page; a delay here would only stall it.
void paceFrame(std::uint64_t& lastPresent) { lastPresent = SDL_GetPerformanceCounter(); }

}  // namespace tb
