#pragma once
// The "render" block of the settings file: how much memory rasterised
// pictures may keep. Beyond it the least recently drawn are let go and
// rasterised again when next drawn (PictureCache.h).

#include <cstddef>

#include "engine/gfx/PictureCache.h"

namespace tb {

class World;

struct RenderSettings {
  // Megabytes of rasters, 4 bytes a pixel.
  double pictureCacheMB = double(PictureCache::defaultBudget) / (1 << 20);

  std::size_t pictureCacheBytes() const;

  template <class R>
  static void fields(R& r) {
    r("pictureCacheMB", &RenderSettings::pictureCacheMB);
  }
};

RenderSettings renderSettings(const World& world);

}  // namespace tb
