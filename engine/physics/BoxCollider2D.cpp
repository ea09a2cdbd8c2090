/*
 * Turns `size` into one four-cornered polygon, for scene validation and fixture building alike;
 * offset and scale are applied later by FixtureBuilder.
 */
#include "engine/physics/BoxCollider2D.h"

namespace tb {

TB_COMPONENT(BoxCollider2D) {
  colliderFields(r);
  r.field("size", &BoxCollider2D::size);
}

bool BoxCollider2D::shapes(std::vector<ColliderShape>& out, std::string& error) const {
  // Negated so that NaN fails too.
  if (!(size.x > 0 && size.y > 0)) {
    error = "size must be greater than 0 on both axes";
    return false;
  }
  // Size (2, 1) gives corners at x ±1 and y ±0.5, counter-clockwise from the lower left.
  Vec2 h = size * 0.5f;
  out.push_back({ColliderShape::Kind::Polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, {}, 0});
  return true;
}

bool BoxCollider2D::validate(LoadContext& ctx) const { return validateShapes(ctx, "size"); }

}  // namespace tb
