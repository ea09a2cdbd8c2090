#include "engine/base/Math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace tb {

Quat quatFromEuler(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  // A turn about z alone (x and y +0, the 2D game's every turn): qy * qx is
  // then the same value every time, made once by the same operations, so the
  // result is the same to the bit.
  static const Quat noTilt = glm::angleAxis(0.0f, Vec3(0, 1, 0)) * glm::angleAxis(0.0f, Vec3(1, 0, 0));
  if (r.x == 0 && r.y == 0 && !std::signbit(r.x) && !std::signbit(r.y)) return noTilt * qz;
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
