#pragma once
// A 2D rigid body over Box2D (1 world unit = 1 m). The body takes its pose
// from the object's transform when it is enabled; after every physics step it
// writes its pose back. Game code that writes the transform moves the body at
// the next step: a dynamic body is teleported (keeping its velocity) when its
// own transform was written, a kinematic body is driven there over the step.
// A dynamic body under a moving parent is driven by physics, not the parent.
//
// Colliders on this object and on descendants without a body of their own
// belong to this body. Removing the component leaves the object in place; its
// colliders then join the nearest ancestor's body, or become static.
//
// Forces: ForceMode2D::Force acts over the next physics step (velocity change
// = force × step ÷ mass); Impulse changes the velocity at once (impulse ÷ mass).
// Torques are in Box2D units (N·m, radians); angular velocities in degrees/s.

#include <span>
#include <vector>

#include "engine/core/TypeInfo.h"

class b2Body;

namespace tb {

class Collider2D;
class PhysicsModule;

enum class RigidbodyType2D { Dynamic, Kinematic };
std::span<const char* const> enumNames(RigidbodyType2D*);

enum class ForceMode2D { Force, Impulse };

// Final: a component is a Rigidbody2D exactly when its type entry is this
// class's (the physics module looks for bodies up the hierarchy that way).
class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1;
  float gravityScale = 1;
  float drag = 0;             // linear damping
  float angularDrag = 0.05f;  // angular damping
  bool freezeRotation = false;
  // Continuous collision against other dynamic bodies too (against static and
  // kinematic ones every dynamic body has it).
  bool bullet = false;

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void setAngularVelocity(float degreesPerSecond);
  void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  // The body's world position and z angle (degrees) as the physics sees them.
  Vec2 position() const;
  float rotation() const;
  bool isAwake() const;

  void onEnable() override;
  void onDisable() override;
  void describe(Value& entry) const override;
  bool validate(LoadContext& ctx) const override;

 private:
  friend class PhysicsModule;
  friend class Collider2D;
  friend class Joint2D;

  b2Body* body_ = nullptr;
  PhysicsModule* physics_ = nullptr;
  std::int32_t index_ = -1;  // in the module's body list
  std::vector<Collider2D*> colliders_;
  // Values set before the body exists, handed over when it is made.
  Vec2 velocity_{0, 0};
  float angularVelocity_ = 0;
  Vec2 pendingForce_{0, 0};
  float pendingTorque_ = 0;
  // What the body was last given, to push only changes.
  RigidbodyType2D appliedType_ = RigidbodyType2D::Dynamic;
  float appliedMass_ = -1, appliedGravity_ = 0, appliedDrag_ = 0, appliedAngularDrag_ = 0;
  bool appliedFreeze_ = false, appliedBullet_ = false;
  bool massDirty_ = true;
  // Transform stamps seen at the last sync or write-back.
  std::uint64_t ownStamp_ = 0;
  std::uint64_t worldStamp_ = 0;
  Vec2 scale_{1, 1};
  float z_ = 0;              // world z, kept through write-backs
  bool forceWrite_ = false;  // the transform moved with a parent: put it back
  bool driven_ = false;      // kinematic, moving toward a pose game code wrote
  // The pose the last write-back gave the transform, valid until game code moves it.
  bool poseWritten_ = false;
  Vec2 writtenPosition_{0, 0};
  float writtenAngle_ = 0;
  Quat writtenParentTurn_{1, 0, 0, 0};  // the parent's world rotation the local one was written under
  Vec2 kinematicVelocity_{0, 0};
  float kinematicAngular_ = 0;
};

}  // namespace tb
