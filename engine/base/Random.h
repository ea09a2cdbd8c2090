#pragma once
// The one seeded generator of the engine. Sequences depend only on the seed,
// never on the standard library's distributions.

#include <cstdint>

namespace tb {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { reseed(seed); }
  void reseed(std::uint64_t seed);

  // From `first` (included) toward `second` (excluded), in either order;
  // `first` itself when both are equal.
  int range(int first, int second);
  // Uniform in [min, max], both ends possible.
  float range(float min, float max);

  std::uint32_t next();
  // The float draw's mapping of 24 random bits: 0 gives min, 0xFFFFFF gives max.
  static float mapToRange(std::uint32_t bits24, float min, float max);

 private:
  std::uint32_t below(std::uint32_t bound);  // uniform in [0, bound), bound > 0
  std::uint64_t state_[2] = {0, 0};
};

}  // namespace tb
