#pragma once
// A module that draws above the scene's sprites and below the debug buttons
// and overlays (the UI). The render module visits every module that is one.

#include "engine/gfx/Painter.h"
#include "engine/gfx/Viewport.h"

namespace tb {

class World;

class DrawLayer {
 public:
  virtual ~DrawLayer() = default;
  // `viewport` is the letterboxed area in target pixels; `pixelsPerPoint` is
  // target pixels per window pixel (above 1 on a high-density display).
  virtual void draw(World& world, Painter& painter, const PixelRect& viewport, float pixelsPerPoint) = 0;
  // Once a scene's first frame is out, on a prefetching target: asks for the
  // pictures and texts of what the layer hides now (switched off, shown at
  // alpha 0), at the sizes it would draw them at once shown.
  virtual void prefetchHidden(World& /*world*/, Painter& /*painter*/, const PixelRect& /*viewport*/) {}
};

}  // namespace tb
