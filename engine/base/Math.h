#pragma once
// Vector types and the small numeric helpers game code shares.

#define GLM_ENABLE_EXPERIMENTAL
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tb {

// A float's bits, to tell values apart exactly (-0 from +0, one NaN from
// another). memcpy, not std::bit_cast: the web build's standard library has
// no bit_cast.
inline std::uint32_t floatBits(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Color = glm::vec4;  // r, g, b, a in 0..1

// Linear interpolation with the factor clamped to [0, 1].
inline float lerp(float a, float b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return a + (b - a) * t;
}

// Vector equality with a tolerance: the squared length of the difference is
// below the single-precision constant just under 1e-10.
inline bool approxEqual(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 9.99999944e-11f;
}
inline bool approxEqual(Vec2 a, Vec2 b) {
  Vec2 d = a - b;
  return glm::dot(d, d) < 9.99999944e-11f;
}

// Euler angles in degrees, applied about z, then x, then y (so a 2D turn is
// the z angle alone). eulerOf returns angles in [0, 360).
Quat quatFromEuler(Vec3 degrees);

// quatFromEuler(Vec3(+0, +0, degrees)) for a turn about z alone, made straight
// from the half angle's sine and cosine, (c, +0, +0, s + 0): the general
// product gives exactly that (see Math.cpp). False, leaving `out` alone, for
// a non-finite turn or one whose half angle's cosine rounds to 0, which take
// the product.
inline bool quatAboutZ(float degrees, Quat& out) {
  if (!std::isfinite(degrees)) return false;
  const float half = glm::radians(degrees) * 0.5f;
  const float s = std::sin(half), c = std::cos(half);
  if (c == 0) return false;
  out = Quat(c, Vec3(0.0f, 0.0f, s + 0.0f));
  return true;
}
Vec3 eulerOf(Quat q);

}  // namespace tb
