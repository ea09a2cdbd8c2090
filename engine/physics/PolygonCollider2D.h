#pragma once
// A convex outline of 3 or more points (more than 8 are cut into pieces; a
// concave outline is refused). Without points, the collider takes its
// object's default outline when enabled: the first component that offers one
// (Component::defaultOutline, e.g. the sprite's declared outline or bounds),
// else a 1 × 1 square.

#include "engine/physics/Collider2D.h"

namespace tb {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;
  bool validate(LoadContext& ctx) const override;
  void onEnable() override;

 protected:
  bool shapes(std::vector<ColliderShape>& out, std::string& error) const override;
};

}  // namespace tb
