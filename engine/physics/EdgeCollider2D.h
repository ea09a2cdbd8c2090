#pragma once
// An open line through `points` (two-sided; 2 points make one edge, more a chain).

#include "engine/physics/Collider2D.h"

namespace tb {

class EdgeCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points{{-0.5f, 0}, {0.5f, 0}};
  bool validate(LoadContext& ctx) const override;

 protected:
  bool shapes(std::vector<ColliderShape>& out, std::string& error) const override;
};

}  // namespace tb
