#pragma once
// Adds drawing commands for pictures, texts and rectangles to a frame's list,
// resolving the textures they need on the target. Pixel coordinates, origin
// top-left.

#include <cstdint>
#include <string>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderTarget.h"

namespace tb {

class Painter {
 public:
  Painter(RenderTarget& target, DrawList& list) : target_(target), list_(list) {}

  RenderTarget& target() { return target_; }

  void fill(const PixelRect& r, Color c);
  // The picture stretched over r; flip bit 1 mirrors it left-right, bit 2 top-bottom.
  void picture(const SpriteAsset& sprite, const PixelRect& r, Color c, std::uint8_t flip = 0);
  // The picture on the parallelogram centre ± a/2 ± b/2, where a runs along
  // the picture's width and b from its bottom edge to its top edge.
  void picture(const SpriteAsset& sprite, Vec2 centre, Vec2 a, Vec2 b, Color c);
  // A text placed in `box` by `align`; `wrap` breaks lines at the box's width.
  // Returns the drawn size in pixels.
  Vec2 text(std::uint64_t key, const std::string& content, const std::string& font, int px, const PixelRect& box,
            TextAlign align, Color c, bool wrap, Vec2 offset = {0, 0});
  void dot(Vec2 centre, float diameter, Color c);
  void clip(const PixelRect& r);
  void unclip();

  // A key for a text that has no owner of its own (labels of debug buttons
  // and overlays): the text itself.
  static std::uint64_t labelKey(const std::string& content, int px);

 private:
  void copy(const TextureInfo& t, const PixelRect& r, Color c, float angle, std::uint8_t flip);
  RenderTarget& target_;
  DrawList& list_;
};

}  // namespace tb
