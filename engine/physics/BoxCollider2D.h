#pragma once
// A rectangle of `size` centred on the collider's offset.

#include "engine/physics/Collider2D.h"

namespace tb {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  bool validate(LoadContext& ctx) const override;

 protected:
  bool shapes(std::vector<ColliderShape>& out, std::string& error) const override;
};

}  // namespace tb
