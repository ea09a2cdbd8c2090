#pragma once
// A circle of `radius` about the collider's offset. Under a non-uniform scale
// the larger scale axis sets the radius.

#include "engine/physics/Collider2D.h"

namespace tb {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  bool validate(LoadContext& ctx) const override;

 protected:
  bool shapes(std::vector<ColliderShape>& out, std::string& error) const override;
};

}  // namespace tb
