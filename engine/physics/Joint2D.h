#pragma once
// The base of the 2D joints. A joint ties the body on its own object (which
// it requires) to `connectedBody`, or to a fixed point of the world when that
// is empty. The joint is built at the next physics step once both bodies
// exist, and rebuilt when the connected body is changed by code; a connected
// body that is removed leaves the joint inactive until another is set.
//
// `anchor` is in the object's local units; `connectedAnchor` in the connected
// body's local units (world units without one) and, with
// autoConfigureConnectedAnchor, is taken from where the anchor is when the
// joint is built.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
struct b2JointDef;
struct b2Vec2;

namespace tb {

class PhysicsModule;

class Joint2D : public Component {
 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor{0, 0};
  Vec2 connectedAnchor{0, 0};
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;  // may the two bodies collide with each other

  // Null for the world. Takes effect at the next physics step (as does a
  // plain assignment to connectedBody).
  void setConnectedBody(Rigidbody2D* body) { connectedBody = body; }
  // The own object's body.
  Rigidbody2D* attachedRigidbody() const;
  bool isBuilt() const { return joint_ != nullptr; }

  void onEnable() override;
  void onDisable() override;
  bool validate(LoadContext& ctx) const override;

 protected:
  // Where the joint is built: bodies and anchors in world units.
  struct Frame {
    b2Body* own;
    b2Body* other;     // the connected body or the world's ground body
    Vec2 ownAnchor;    // world point
    Vec2 otherAnchor;  // world point
  };
  virtual b2Joint* build(const Frame& frame) = 0;
  // Fills what every joint definition shares: the two bodies, their anchors
  // in each body's own frame, and whether they collide.
  void connect(b2JointDef& def, b2Vec2& anchorOther, b2Vec2& anchorOwn, const Frame& frame) const;
  // Called every step on a built joint: push changed settings (motor, limits).
  virtual void pushSettings(b2Joint&) {}
  // Fails on values Box2D would refuse.
  virtual bool validateSettings(LoadContext&) const { return true; }
  PhysicsModule& physics() const { return *physics_; }
  b2Joint* joint() const { return joint_; }

 private:
  friend class PhysicsModule;

  PhysicsModule* physics_ = nullptr;
  std::int32_t index_ = -1;
  b2Joint* joint_ = nullptr;
  Handle builtOther_;  // the connected body it was built with
  bool reportedNoBody_ = false;
};

template <class C>
void jointFields(Reflect<C>& r) {
  r.field("connectedBody", static_cast<Ref<Rigidbody2D> C::*>(&C::connectedBody))
      .field("anchor", static_cast<Vec2 C::*>(&C::anchor))
      .field("connectedAnchor", static_cast<Vec2 C::*>(&C::connectedAnchor))
      .field("autoConfigureConnectedAnchor", static_cast<bool C::*>(&C::autoConfigureConnectedAnchor))
      .field("enableCollision", static_cast<bool C::*>(&C::enableCollision));
}

}  // namespace tb
