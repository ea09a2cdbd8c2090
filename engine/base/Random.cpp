/*
 * Two 64-bit words of state, filled from the seed, are stepped by next(), and the ranged draws are
 * built on its results. A float range uses one step; an integer range uses none when both ends are
 * equal and sometimes several, so adding or reordering draws changes what later ones return.
 */
#include "engine/base/Random.h"

namespace tb {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
  // Each call advances seed, so the words come from different inputs. splitmix maps distinct
  // inputs to distinct outputs, so they are never both zero, a state next() could not leave.
  state_[0] = splitmix(seed);
  state_[1] = splitmix(seed);
}

std::uint32_t Random::next() {  // xoroshiro128+
  std::uint64_t s0 = state_[0];
  std::uint64_t s1 = state_[1];
  std::uint64_t result = s0 + s1;
  s1 ^= s0;
  state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
  state_[1] = rotl(s1, 37);
  // The high half is kept because the lowest bits of this sum are the weakest.
  return static_cast<std::uint32_t>(result >> 32);
}

std::uint32_t Random::below(std::uint32_t bound) {
  // Lemire's multiply-and-reject: unbiased for every bound.
  std::uint64_t m = std::uint64_t(next()) * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // Unsigned negation makes this 2^32 mod bound: 4 for a bound of 6, so low halves 0 to 3 are
    // redrawn.
    std::uint32_t threshold = -bound % bound;
    while (low < threshold) {
      m = std::uint64_t(next()) * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

int Random::range(int first, int second) {
  if (first == second) return first;
  if (first < second) {
    // Subtracted in 64 bits: INT_MIN to INT_MAX spans 4294967295, too much for int.
    auto span = static_cast<std::uint32_t>(std::int64_t(second) - first);
    return static_cast<int>(std::int64_t(first) + below(span));
  }
  // Counts down from first: range(5, 2) gives 5, 4 or 3.
  auto span = static_cast<std::uint32_t>(std::int64_t(first) - second);
  return static_cast<int>(std::int64_t(first) - below(span));
}

float Random::mapToRange(std::uint32_t bits24, float min, float max) {
  // 24 random bits over 2^24 - 1 steps; the top step is pinned to max, which
  // min + (max - min) × 1 can miss by a rounding.
  if (bits24 >= 0xFFFFFFu) return max;
  float u = static_cast<float>(bits24) / 16777215.0f;
  return min + (max - min) * u;
}

float Random::range(float min, float max) { return mapToRange(next() >> 8, min, max); }

}  // namespace tb
