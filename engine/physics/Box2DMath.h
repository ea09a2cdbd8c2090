#pragma once
// Conversions between the engine's values and Box2D's, shared by the physics
// module's parts. Box2D works in radians around z; transforms hold quaternions.

#include <box2d/b2_fixture.h>
#include <box2d/b2_math.h>

#include <cmath>

#include "engine/base/Math.h"
#include "engine/core/Transform.h"

namespace tb {

class Collider2D;

inline constexpr float kPhysicsPi = 3.14159265358979f;

inline Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }
inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

// The z turn of a rotation, radians.
inline float angleOf(Quat q) { return 2.0f * std::atan2(q.z, q.w); }
// The z turn of a world rotation, radians.
inline float angleOf(const Transform& t) { return angleOf(t.rotation()); }

// std::remainder(d, 2π) to the bit, without the call in the common cases:
// within half a turn d is the answer; up to 1.25 turns it is |d| - 2π with
// d's sign, which float subtraction gives exactly there (Sterbenz).
inline float withinHalfTurn(float d) {
  constexpr float turn = 2.0f * kPhysicsPi;
  const float a = std::abs(d);
  if (a <= kPhysicsPi) return d;
  if (a <= 1.25f * turn) return d > 0 ? a - turn : -(a - turn);
  return std::remainder(d, turn);
}

inline Quat turnZ(float radians) { return Quat(std::cos(radians * 0.5f), 0, 0, std::sin(radians * 0.5f)); }

// Every fixture the module builds carries its collider.
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace tb
