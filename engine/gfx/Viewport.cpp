/*
 * Plain rectangle arithmetic for overlaps and for fitting a reference shape.
 */
#include "engine/gfx/Viewport.h"

#include <algorithm>

namespace tb {

PixelRect PixelRect::intersect(const PixelRect& o) const {
  float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
  // Rectangles that don't meet give a zero width or height, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

PixelRect letterbox(float outW, float outH, float refW, float refH) {
  if (outW <= 0 || outH <= 0 || refW <= 0 || refH <= 0) return {0, 0, outW, outH};
  // The tighter side decides: 1080 x 1920 in 1000 x 1000 gives 562.5 x 1000 at x 218.75.
  float scale = std::min(outW / refW, outH / refH);
  float w = refW * scale, h = refH * scale;
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

Vec2 referenceSize(bool landscape) { return landscape ? Vec2(1920, 1080) : Vec2(1080, 1920); }

}  // namespace tb
