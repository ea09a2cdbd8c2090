#include "engine/physics/PolygonCollider2D.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Outline.h"

namespace tb {

TB_COMPONENT(PolygonCollider2D) {
  colliderFields(r);
  r.field("points", &PolygonCollider2D::points);
}

void PolygonCollider2D::onEnable() {
  if (points.empty()) {
    for (const auto& c : gameObject().components())
      if (c.get() != this && c->defaultOutline(points) && !points.empty()) break;
    if (points.empty()) points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  }
  Collider2D::onEnable();
}

bool PolygonCollider2D::shapes(std::vector<ColliderShape>& out, std::string& error) const {
  error = checkOutline(points);
  if (!error.empty()) return false;
  // The pieces are re-cut after the object's transform is applied.
  out.push_back({ColliderShape::Kind::Polygon, points, {}, 0});
  return true;
}

bool PolygonCollider2D::validate(LoadContext& ctx) const {
  // No points: the default outline is taken when the collider is enabled.
  return points.empty() || validateShapes(ctx, "points");
}

}  // namespace tb
