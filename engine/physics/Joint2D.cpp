/*
 * Holds what the joint types share: registering with the physics module, filling in the common
 * part of a Box2D definition, and checking scene data. A subclass's build calls connect before
 * creating its joint.
 */
#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"

namespace tb {

Rigidbody2D* Joint2D::attachedRigidbody() const {
  auto* rb = getComponent<Rigidbody2D>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Joint2D::connect(b2JointDef& def, b2Vec2& anchorOther, b2Vec2& anchorOwn, const Frame& f) const {
  // The own body is B, so Box2D's relative angles and speeds, B minus A, describe the own body's
  // turn.
  def.bodyA = f.other;
  def.bodyB = f.own;
  // The frame's anchors are world points, while the definition wants each in its body's local
  // coordinates.
  anchorOther = f.other->GetLocalPoint({f.otherAnchor.x, f.otherAnchor.y});
  anchorOwn = f.own->GetLocalPoint({f.ownAnchor.x, f.ownAnchor.y});
  def.collideConnected = enableCollision;
}

void Joint2D::onEnable() {
  physics_ = &world().module<PhysicsModule>();
  physics_->add(*this);
}

void Joint2D::onDisable() {
  if (physics_) physics_->remove(*this);
}

bool Joint2D::validate(LoadContext& ctx) const {
  bool ok = validateSettings(ctx);
  if (!gameObject().getComponent<Rigidbody2D>()) ok = ctx.fail("needs a Rigidbody2D on its own object");
  if (connectedBody.isSet() && connectedBody.get() == getComponent<Rigidbody2D>()) {
    // The field name is swapped for this one message and put back, so later errors are not filed
    // under connectedBody.
    std::string saved = ctx.field;
    ctx.field = type().name + ".connectedBody";
    ok = ctx.fail("is the joint's own body");
    ctx.field = saved;
  }
  return ok;
}

}  // namespace tb
