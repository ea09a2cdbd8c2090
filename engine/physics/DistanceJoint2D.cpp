/*
 * Maps the rod and rope settings onto the minimum and maximum length of one Box2D distance joint.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Validation.h"

namespace tb {

TB_COMPONENT(DistanceJoint2D) {
  jointFields(r);
  r.field("distance", &DistanceJoint2D::distance)
      .field("autoConfigureDistance", &DistanceJoint2D::autoConfigureDistance)
      .field("maxDistanceOnly", &DistanceJoint2D::maxDistanceOnly);
}

b2Joint* DistanceJoint2D::build(const Frame& f) {
  // Overwrites the public field with the anchors' present separation, so each build measures
  // again.
  if (autoConfigureDistance) distance = glm::length(f.ownAnchor - f.otherAnchor);
  // The length is kept at b2_linearSlop or more; a distance of 0 or a non-finite one ends up
  // there.
  const float length = std::isfinite(distance) ? std::max(distance, b2_linearSlop) : b2_linearSlop;
  b2DistanceJointDef d;
  connect(d, d.localAnchorA, d.localAnchorB, f);
  d.length = length;
  // With a distance of 3, a rod has both bounds at 3, while a rope may shorten down to the slop.
  d.minLength = maxDistanceOnly ? b2_linearSlop : length;
  d.maxLength = length;
  return physics().box2d().CreateJoint(&d);
}

bool DistanceJoint2D::validateSettings(LoadContext& ctx) const {
  if (autoConfigureDistance || (distance >= 0 && std::isfinite(distance))) return true;
  return failField(ctx, type().name, "distance", "must be 0 or more");
}

}  // namespace tb
