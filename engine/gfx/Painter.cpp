/*
 * Turns drawing requests into commands appended to list_ in call order, so later calls draw over
 * earlier ones. Pictures, texts and dots get a texture from target_ and pass through copy(), which
 * drops negative texture ids and zero alpha; only a sheared picture adds vertices of its own.
 */
#include "engine/gfx/Painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace tb {

Rgba Rgba::from(Color c) {
  // Clamping comes first, since a channel above 1 would wrap in eight bits; 0.5 gives 128.
  auto b = [](float f) { return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void Painter::fill(const PixelRect& r, Color c) {
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Fill;
  cmd.dst = r;
  cmd.color = Rgba::from(c);
  list_.cmds.push_back(cmd);
}

void Painter::copy(const TextureInfo& t, const PixelRect& r, Color c, float angle, std::uint8_t flip) {
  if (t.id < 0 || c.a <= 0) return;
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Copy;
  cmd.texture = t.id;
  cmd.dst = r;
  cmd.angle = angle;
  cmd.flip = flip;
  cmd.color = Rgba::from(c);
  list_.cmds.push_back(cmd);
}

void Painter::picture(const SpriteAsset& sprite, const PixelRect& r, Color c, std::uint8_t flip) {
  if (r.w < 0.5f || r.h < 0.5f || c.a <= 0) return;
  const PictureInfo* info = PictureLibrary::find(sprite);
  if (!info) return;
  // The raster is asked for in whole pixels, rounded up, while the command keeps the exact size:
  // 10.2 wide requests 11 and draws at 10.2.
  copy(target_.picture(*info, sprite.id, int(std::ceil(r.w)), int(std::ceil(r.h))), r, c, 0, flip);
}

void Painter::picture(const SpriteAsset& sprite, Vec2 centre, Vec2 a, Vec2 b, Color c) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 0.5f || lb < 0.5f || c.a <= 0) return;
  const PictureInfo* info = PictureLibrary::find(sprite);
  if (!info) return;
  TextureInfo t = target_.picture(*info, sprite.id, int(std::ceil(la)), int(std::ceil(lb)));
  if (t.id < 0) return;
  // Scaling the tolerance by both lengths makes this a test of the angle alone, whatever the
  // picture's size.
  if (std::fabs(glm::dot(a, b)) <= 1e-3f * la * lb) {
    // A rectangle, turned and perhaps mirrored: the cheap path.
    float angle = std::atan2(a.y, a.x) * 57.29578f;
    // Upright, b points up the screen (y down), so a x b is negative.
    std::uint8_t flip = (a.x * b.y - a.y * b.x) > 0 ? 2 : 0;
    // The rect is laid out unturned about centre, which is also the point a copy turns about. With
    // a = (10, 0), b = (0, -20) gives angle 0 and no flip, and b = (0, 20) gives flip 2.
    copy(t, {centre.x - la / 2, centre.y - lb / 2, la, lb}, c, angle, flip);
    return;
  }
  // Sheared (a turn about x or y combined with one about z): two triangles.
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Geometry;
  cmd.texture = t.id;
  // Read before the corners are pushed, so it indexes the first of the four.
  cmd.firstVertex = static_cast<int>(list_.vertices.size());
  Rgba col = Rgba::from(c);
  auto corner = [&](float sa, float sb, float u, float v) {
    Vec2 p = centre + a * sa + b * sb;
    list_.vertices.push_back({p.x, p.y, col, u, v});
  };
  // The corners go round the outline from the picture's top left; +b/2 is its top edge, hence v =
  // 0.
  corner(-0.5f, 0.5f, 0, 0);
  corner(0.5f, 0.5f, 1, 0);
  corner(0.5f, -0.5f, 1, 1);
  corner(-0.5f, -0.5f, 0, 1);
  list_.cmds.push_back(cmd);
}

Vec2 Painter::text(std::uint64_t key, const std::string& content, const std::string& font, int px, const PixelRect& box,
                   TextAlign align, Color c, bool wrap, Vec2 offset) {
  if (content.empty() || px <= 0) return {0, 0};
  int wrapWidth = wrap ? std::max(1, int(std::floor(box.w))) : 0;
  TextureInfo t = target_.text(key, content, font, px, wrapWidth);
  if (t.id < 0) return {0, 0};
  // The alignments count along rows of three: value 5 gives fx = 1 and fy = 0.5, the right edge at
  // middle height.
  int a = static_cast<int>(align);
  float fx = float(a % 3) / 2.0f, fy = float(a / 3) / 2.0f;
  PixelRect r{std::round(box.x + (box.w - float(t.width)) * fx + offset.x),
              std::round(box.y + (box.h - float(t.height)) * fy + offset.y), float(t.width), float(t.height)};
  copy(t, r, c, 0, 0);
  // A fully transparent text still returns its size, though copy() added no command.
  return {float(t.width), float(t.height)};
}

void Painter::dot(Vec2 centre, float diameter, Color c) {
  if (diameter < 0.5f) return;
  copy(target_.dot(), {centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter}, c, 0, 0);
}

// Clips do not nest: a new one replaces the last, and unclip() returns to the whole target.
void Painter::clip(const PixelRect& r) {
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Clip;
  cmd.dst = r;
  list_.cmds.push_back(cmd);
}

void Painter::unclip() {
  DrawCmd cmd;
  cmd.kind = DrawCmd::Kind::Unclip;
  list_.cmds.push_back(cmd);
}

std::uint64_t Painter::labelKey(const std::string& content, int px) {
  // The top bit keeps labels apart from owners' keys (handles).
  return (std::hash<std::string_view>{}(content) ^ (std::uint64_t(px) * 0x9E3779B97F4A7C15ull)) | (1ull << 63);
}

}  // namespace tb
