#pragma once
// A texture drawn turned or flipped, blended onto a 32-bit ARGB software
// surface: the very pixels SDL 2.26's software renderer gives for
// SDL_RenderCopyExF of a whole blend-mode texture with nearest scaling,
// turned about the rect's centre, written in one pass. SDL scales the
// texture into a new surface of the rect's size, turns that into another of
// the turned bounding box and blends the result, two surfaces made and
// cleared for every copy: the knife game's log, its knives and the halves of
// a cut fruit are the slowest frames of a run there.
//
// softTurn() reproduces each of those steps' rounding: the rect truncated,
// the bounding box and the 16.16 stepping of SDL's rotozoomer (the exact
// quarter turns of its own path), the scaling's stepping, and the final
// blit of whichever blitter SDL picks for it. It declines, having touched
// nothing, what SDL draws unturned (no flip and a whole number of turns)
// and rects too big for that stepping to stay within range; those stay
// SDL's.

#include "engine/gfx/DrawList.h"
#include "engine/gfx/SoftBlit.h"

namespace tb {

// `source` is ARGB8888, or ABGR8888 when `abgr`; `x, y, w, h` the
// destination rect as given to SDL_RenderCopyExF, `angle` its degrees
// clockwise, `flip` SDL's flags (1 horizontal, 2 vertical); `clip` the
// renderer's clip rect, or null for none.
bool softTurn(const SoftPixels& source, bool abgr, const SoftPixels& target, const SoftRect* clip, float x, float y,
              float w, float h, double angle, int flip, Rgba mod);

}  // namespace tb
