/*
 * Yields a single circle shape centred on the local origin; FixtureBuilder adds the offset and
 * scales the radius.
 */
#include "engine/physics/CircleCollider2D.h"

namespace tb {

TB_COMPONENT(CircleCollider2D) {
  colliderFields(r);
  r.field("radius", &CircleCollider2D::radius);
}

bool CircleCollider2D::shapes(std::vector<ColliderShape>& out, std::string& error) const {
  // Written as a negated comparison so that a NaN radius is refused along with 0 and negatives.
  if (!(radius > 0)) {
    error = "radius must be greater than 0";
    return false;
  }
  out.push_back({ColliderShape::Kind::Circle, {}, {0, 0}, radius});
  return true;
}

bool CircleCollider2D::validate(LoadContext& ctx) const { return validateShapes(ctx, "radius"); }

}  // namespace tb
