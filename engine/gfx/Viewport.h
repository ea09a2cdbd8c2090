#pragma once
// Rectangles in pixels (origin top-left, y down) and the letterbox that fits
// a reference size into a window or surface.

#include "engine/base/Math.h"

namespace tb {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  PixelRect intersect(const PixelRect& o) const;
};

// The largest rectangle of the reference's aspect ratio centred in an area of
// outW x outH; the bars around it stay empty.
PixelRect letterbox(float outW, float outH, float refW, float refH);

// The reference size of the screen for an orientation: 1080 x 1920 portrait,
// 1920 x 1080 landscape.
Vec2 referenceSize(bool landscape);

}  // namespace tb
