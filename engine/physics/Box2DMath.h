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

// The z turn of a world rotation, radians.
inline float angleOf(const Transform& t) {
  Quat q = t.rotation();
  return 2.0f * std::atan2(q.z, q.w);
}

inline Quat turnZ(float radians) { return Quat(std::cos(radians * 0.5f), 0, 0, std::sin(radians * 0.5f)); }

// Every fixture the module builds carries its collider.
inline Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

}  // namespace tb
