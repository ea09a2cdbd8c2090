#include "engine/base/Math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace tb {

Quat quatFromEuler(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  // A turn about z alone (x and y +0, the 2D game's every turn). The general
  // product qy * qx * qz is then (1, +0, +0, +0) * (c, s*0, s*0, s), whose
  // terms are exact: w = c - zeros is c (cosf of a finite float is never 0),
  // x and y are sums of zeros of which one has the sign of s and a later one
  // the opposite, so +0, and z = s + zeros of the signs of c (> 0 when s is
  // a zero) and s, which is s + 0.0f. A non-finite angle takes the product.
  Quat aboutZ;
  if (r.x == 0 && r.y == 0 && !std::signbit(r.x) && !std::signbit(r.y) && quatAboutZ(degrees.z, aboutZ)) return aboutZ;
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  return qy * qx * qz;
}

namespace {
float wrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f) d -= 360.0f;
  return d;
}
}  // namespace

Vec3 eulerOf(Quat q) {
  // A pure z turn is the common case in a 2D game: read it straight off the
  // quaternion so that it round-trips without the matrix path's error.
  if (std::abs(q.x) < 1e-7f && std::abs(q.y) < 1e-7f) {
    float z = glm::degrees(2.0f * std::atan2(q.z, q.w));
    return {0, 0, wrapDegrees(z)};
  }
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
  return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

}  // namespace tb
