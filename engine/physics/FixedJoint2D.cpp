/*
 * Welds two bodies at their current relative angle.
 */
#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsModule.h"

namespace tb {

TB_COMPONENT(FixedJoint2D) { jointFields(r); }

b2Joint* FixedJoint2D::build(const Frame& f) {
  b2WeldJointDef d;
  connect(d, d.localAnchorA, d.localAnchorB, f);
  // Body B's angle minus body A's, as connect assigns them: own 0.5 and other 0.2 give 0.3.
  d.referenceAngle = f.own->GetAngle() - f.other->GetAngle();
  return physics().box2d().CreateJoint(&d);
}

}  // namespace tb
