#include "engine/physics/FixedJoint2D.h"

#include <box2d/box2d.h>

#include "engine/physics/PhysicsWorld.h"

namespace tb {

TB_COMPONENT(FixedJoint2D) { jointFields(r); }

b2Joint* FixedJoint2D::build(const Frame& f) {
  b2WeldJointDef d;
  d.bodyA = f.other;
  d.bodyB = f.own;
  d.localAnchorA = f.other->GetLocalPoint({f.otherAnchor.x, f.otherAnchor.y});
  d.localAnchorB = f.own->GetLocalPoint({f.ownAnchor.x, f.ownAnchor.y});
  d.referenceAngle = f.own->GetAngle() - f.other->GetAngle();
  d.collideConnected = enableCollision;
  return physics().box2d().CreateJoint(&d);
}

}  // namespace tb
