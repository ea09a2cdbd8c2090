#pragma once
// A texture drawn blended onto a 32-bit ARGB software surface: the very
// pixels SDL 2.26's software renderer gives for SDL_RenderCopyF of a
// blend-mode texture with nearest scaling (its rect truncation, clipping,
// 16.16 source stepping and integer blend), written directly. SDL reaches
// those pixels through its generic per-pixel blitters, which re-test the
// copy's flags at every pixel; a panel scaling in with its alpha fading is
// several frames at twice the usual frame time there.
//
// softCopy() draws only what it reproduces exactly and otherwise returns
// false having touched nothing, leaving the copy to SDL: an unscaled copy
// without colour or alpha modulation (SDL's own fast blitter, rounding
// differently), and a scaled one reaching past the surface's edge without
// modulation.

#include <cstdint>

#include "engine/gfx/DrawList.h"

namespace tb {

struct SoftPixels {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes from one row to the next
};

struct SoftRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// `source` is ARGB8888, or ABGR8888 when `abgr`; `to` is the destination
// rect as given to SDL_RenderCopyF; `clip` is the renderer's clip rect, or
// null for none (one of no area, or of a negative size, shows nothing).
// With `only`, just the pixels within it are drawn, each as the whole copy
// draws it (unlike a clip, which SDL steps through the source anew).
bool softCopy(const SoftPixels& source, bool abgr, const SoftPixels& target, const SoftRect* clip, float x, float y,
              float w, float h, Rgba mod, const SoftRect* only = nullptr);

// A translucent fill of `rect` (within the target) in `c`, as SDL's
// blended fill gives it: the colour premultiplied by its alpha, the target
// kept at (255 - alpha) / 255, both divisions truncating.
void softFill(const SoftPixels& target, const SoftRect& rect, Rgba c);

}  // namespace tb
