/*
 * Checks the points with checkPolyline and passes them on unchanged as one chain shape in local
 * units.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/Outline.h"

namespace tb {

TB_COMPONENT(EdgeCollider2D) {
  colliderFields(r);
  r.field("points", &EdgeCollider2D::points);
}

bool EdgeCollider2D::shapes(std::vector<ColliderShape>& out, std::string& error) const {
  // An empty string means the line is usable; otherwise the text is already in `error` for the
  // caller to report.
  error = checkPolyline(points);
  if (!error.empty()) return false;
  out.push_back({ColliderShape::Kind::Chain, points, {}, 0});
  return true;
}

bool EdgeCollider2D::validate(LoadContext& ctx) const { return validateShapes(ctx, "points"); }

}  // namespace tb
