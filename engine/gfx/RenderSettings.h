#pragma once
// The "render" block of the settings file: how much memory the textures of
// rasterised pictures and rendered texts may keep. Beyond it the least
// recently drawn pictures are let go and rasterised again when next drawn
// (PictureCache.h).

#include <cstddef>

#include "engine/gfx/PictureCache.h"

namespace tb {

class World;

struct RenderSettings {
  // Megabytes of textures, 4 bytes a pixel.
  double textureCacheMB = double(PictureCache::defaultBudget) / (1 << 20);

  std::size_t textureCacheBytes() const;

  template <class R>
  static void fields(R& r) {
    r("textureCacheMB", &RenderSettings::textureCacheMB);
  }
};

RenderSettings renderSettings(const World& world);

}  // namespace tb
