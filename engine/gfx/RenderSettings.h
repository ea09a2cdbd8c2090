#pragma once
// The "render" block of the settings file: how much memory the textures of
// rasterised pictures and rendered texts may keep (beyond it the least
// recently drawn pictures are let go and rasterised again when next drawn,
// PictureCache.h), and how many threads rasterise pictures aside
// (RasterPool.h), and whether the software target skips what is covered.

#include <cstddef>

#include "engine/gfx/PictureCache.h"

namespace tb {

class World;

struct RenderSettings {
  // Megabytes of textures, 4 bytes a pixel.
  double textureCacheMB = double(PictureCache::defaultBudget) / (1 << 20);
  // -1: as many as the machine spares (RasterPool::defaultWorkers).
  int rasterWorkers = -1;
  // Offscreen, what a later drawing covers opaquely is left undrawn
  // (Occlusion.h): the same pixels, fewer of them drawn.
  bool skipCovered = true;

  std::size_t textureCacheBytes() const;
  int workers() const;
  // Sets a target up as these settings say.
  void apply(class RenderTarget& target) const;

  template <class R>
  static void fields(R& r) {
    r("textureCacheMB", &RenderSettings::textureCacheMB);
    r("rasterWorkers", &RenderSettings::rasterWorkers);
    r("skipCovered", &RenderSettings::skipCovered);
  }
};

RenderSettings renderSettings(const World& world);

}  // namespace tb
