#pragma once
// Steps for the game's class-wide counters (score, coins). A balance loaded
// from the store can hold any 32-bit value, so additions saturate instead of
// overflowing.

#include <cstdint>
#include <limits>

namespace tb {

inline std::int32_t addClamped(std::int32_t value, std::int64_t delta) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace tb
