#pragma once
// The shared step of the oscillating components: per axis, in the order x, y,
// z, start + wave(t × frequency) × amplitude in single precision (the product
// rounded, then the sum).

#include <cmath>

#include "engine/base/Math.h"

namespace tb {

enum class Wave { Sin, Cos, Tan };

inline float waveOf(Wave w, float argument) {
  switch (w) {
    case Wave::Sin:
      return std::sin(argument);
    case Wave::Cos:
      return std::cos(argument);
    case Wave::Tan:
      return std::tan(argument);
  }
  return 0;
}

inline Vec3 oscillate(Vec3 start, Vec3 amplitude, Vec3 frequency, float t, Wave x, Wave y, Wave z) {
  Vec3 out;
  out.x = start.x + waveOf(x, t * frequency.x) * amplitude.x;
  out.y = start.y + waveOf(y, t * frequency.y) * amplitude.y;
  out.z = start.z + waveOf(z, t * frequency.z) * amplitude.z;
  return out;
}

}  // namespace tb
