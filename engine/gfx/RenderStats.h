#pragma once
// Counters of the expensive work of drawing, for tests and benchmarks: a
// steady frame adds nothing to them. The last counts work saved instead.

#include <cstdint>

namespace tb {

struct RenderStats {
  static inline std::int64_t rasterisations = 0;       // SVG pictures rasterised on the drawing thread
  static inline std::int64_t rasterisationsAside = 0;  // by raster workers (RasterPool)
  static inline std::int64_t textRenders = 0;          // texts rendered by the font engine
  static inline std::int64_t texturesMade = 0;         // textures made for rasters and texts
  static inline std::int64_t coveredCommands = 0;      // left out, or drawn in pieces, under opaque ones (Occlusion.h)
};

}  // namespace tb
