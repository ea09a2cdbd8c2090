#pragma once
// The bare side of the drawing benchmarks: a recorded draw list issued
// through SDL with the same calls RenderTarget::execute makes.

#include <SDL.h>

#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderTarget.h"

namespace tb::bench {

void replay(SDL_Renderer* r, const std::vector<SDL_Texture*>& tex, const DrawList& list);
// The SDL textures a list draws, by texture id, as the target holds them.
std::vector<SDL_Texture*> texturesOf(const RenderTarget& target, const DrawList& list);

}  // namespace tb::bench
