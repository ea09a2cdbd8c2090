#pragma once
// One frame's drawing as plain commands in target pixels, built by the scene,
// the UI and the overlays, then issued to SDL in one pass (RenderTarget::execute).
// Keeping the list separate from its execution lets the benchmark replay the
// very same calls through bare SDL.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/gfx/Viewport.h"

namespace tb {

struct Rgba {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  static Rgba from(Color c);
};

struct DrawVertex {
  float x, y;
  Rgba color;
  float u, v;
};

struct DrawCmd {
  enum class Kind : std::uint8_t { Fill, Copy, Geometry, Clip, Unclip };
  Kind kind = Kind::Fill;
  std::uint8_t flip = 0;  // 1 horizontal, 2 vertical
  int texture = -1;       // the target's texture id
  PixelRect dst;          // Fill, Copy, Clip
  float angle = 0;        // degrees clockwise about dst's centre (Copy)
  Rgba color;
  int firstVertex = 0;  // Geometry: four vertices, drawn as two triangles
};

struct DrawList {
  std::vector<DrawCmd> cmds;
  std::vector<DrawVertex> vertices;
  void clear() {
    cmds.clear();
    vertices.clear();
  }
};

}  // namespace tb
