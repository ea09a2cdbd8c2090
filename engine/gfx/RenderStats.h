#pragma once
// Counters of the expensive work of drawing, for tests and benchmarks: a
// steady frame adds nothing to either.

#include <cstdint>

namespace tb {

struct RenderStats {
  static inline std::int64_t rasterisations = 0;  // SVG pictures rasterised
  static inline std::int64_t textRenders = 0;     // texts rendered by the font engine
};

}  // namespace tb
