#pragma once
// A picture: an SVG file under assets/ ("sprites/knife.svg"). In scene data a
// sprite field is that path (or null); loading checks that the file exists and
// parses, so a bad picture is a load error. The picture's own size in SVG
// pixels is its native size; 100 SVG pixels are one world unit.
//
// A sidecar "sprites/knife.outline.json" ({"outline": [[x, y], ...]}, world
// units about the picture's centre) declares a collider outline; without one a
// sprite's outline is its bounds.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/FieldTraits.h"

namespace tb {

struct SpriteAsset {
  std::string path;
  // Index into the picture library, found on first use; not part of the value.
  mutable int id = -1;

  SpriteAsset() = default;
  explicit SpriteAsset(std::string p) : path(std::move(p)) {}
  bool empty() const { return path.empty(); }
  friend bool operator==(const SpriteAsset& a, const SpriteAsset& b) { return a.path == b.path; }
};

// What is known of a loaded picture.
struct PictureInfo {
  std::string file;   // full path
  std::string bytes;  // the SVG text, read once
  int width = 0, height = 0;
  std::vector<Vec2> outline;  // declared outline, empty when none
};

class PictureLibrary {
 public:
  // Loads (once) the picture at `path` under root/assets; -1 with `error` set
  // when it is missing or does not parse.
  static int load(const std::string& root, const std::string& path, std::string& error);
  // The picture of a sprite, resolved through the current world's data root;
  // null (logged once per path) when it cannot be loaded.
  static const PictureInfo* find(const SpriteAsset& sprite);
  static const PictureInfo& get(int id);
  // Forgets every loaded picture, as at start-up (benchmarks of a cold start).
  // Sprites that found a picture before must not be drawn afterwards.
  static void forget();
};

template <>
struct FieldTraits<SpriteAsset> {
  static bool read(const Value& v, SpriteAsset& out, LoadContext& ctx);
  static Value write(const SpriteAsset& s) { return s.path.empty() ? Value() : Value(s.path); }
};

}  // namespace tb
