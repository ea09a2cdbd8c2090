/*
 * Puts velocity, force and pose calls from game code onto a Box2D body, and works without one as
 * well. Enabling registers the component with the physics module. While body_ is null, the
 * velocity getters answer from stored values and the pose getters from the transform, and
 * velocities and continuous forces are stored for later. With a body, the getters read Box2D
 * directly. Angles are degrees on this side and radians on Box2D's.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Validation.h"

namespace tb {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;
}

std::span<const char* const> enumNames(RigidbodyType2D*) {
  static constexpr std::array<const char*, 2> names{"Dynamic", "Kinematic"};
  return names;
}

TB_COMPONENT(Rigidbody2D) {
  r.field("bodyType", &Rigidbody2D::bodyType)
      .field("mass", &Rigidbody2D::mass)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("drag", &Rigidbody2D::drag)
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .field("freezeRotation", &Rigidbody2D::freezeRotation)
      .field("bullet", &Rigidbody2D::bullet);
}

void Rigidbody2D::onEnable() {
  physics_ = &world().module<PhysicsModule>();
  physics_->add(*this);
}

// Without an earlier onEnable, physics_ is still null and there is nothing to leave.
void Rigidbody2D::onDisable() {
  if (physics_) physics_->remove(*this);
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  // One non-finite component drops the whole call, so the previous velocity stays and no NaN
  // enters the simulation.
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return;
  velocity_ = v;
  if (!body_) return;
  kinematicVelocity_ = v;
  body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegrees : angularVelocity_; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (!body_) return;
  // kDegrees is degrees per radian, so 180 degrees per second becomes about 3.14 for Box2D.
  kinematicAngular_ = degreesPerSecond / kDegrees;
  body_->SetAngularVelocity(kinematicAngular_);
}

void Rigidbody2D::addForce(Vec2 force, ForceMode2D mode) {
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || isKinematic()) return;
  if (mode == ForceMode2D::Impulse) {
    // Without a body the impulse is turned into its velocity change at once: 6 on a mass of 3 adds
    // 2 to velocity_. The floor of 1e-4 keeps a zero mass from dividing by zero.
    if (body_)
      body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
      velocity_ += force / std::max(mass, 1e-4f);
  } else if (body_ && appliedType_ == bodyType) {
    // Kinematic bodies returned above, so matching types mean Box2D already has this one as
    // dynamic. The true wakes a sleeping body, which would otherwise ignore the force.
    body_->ApplyForceToCenter({force.x, force.y}, true);
  } else {
    // No body yet, or one that is still kinematic in Box2D (which drops forces
    // on it): the next step hands the force over once the type has changed.
    pendingForce_ += force;
  }
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
  if (!std::isfinite(torque) || isKinematic()) return;
  if (mode == ForceMode2D::Impulse) {
    if (body_) body_->ApplyAngularImpulse(torque, true);
  } else if (body_ && appliedType_ == bodyType) {
    body_->ApplyTorque(torque, true);
  } else {
    // Calls add up: two torques of 2 wait as 4.
    pendingTorque_ += torque;
  }
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return Vec2(transform().position());
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kDegrees : transform().eulerAngles().z; }

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::describe(Value& entry) const {
  Value body = Value::object();
  body.set("type", FieldTraits<RigidbodyType2D>::write(bodyType));
  body.set("velocity", FieldTraits<Vec2>::write(velocity()));
  body.set("angularVelocity", Value(angularVelocity()));
  entry.set("body", std::move(body));
}

bool Rigidbody2D::validate(LoadContext& ctx) const {
  bool ok = true;
  // A failed rule clears ok but does not return, so one pass reports every bad field.
  auto check = [&](bool good, const char* field, float value, const char* rule) {
    if (!good) ok = failField(ctx, type().name, field, std::string(rule) + ", got " + Value(value).toJson());
  };
  // NaN fails the comparison by itself; infinity passes it and needs the isfinite test.
  check(mass > 0 && std::isfinite(mass), "mass", mass, "must be greater than 0");
  check(drag >= 0 && std::isfinite(drag), "drag", drag, "must be 0 or more");
  check(angularDrag >= 0 && std::isfinite(angularDrag), "angularDrag", angularDrag, "must be 0 or more");
  check(std::isfinite(gravityScale), "gravityScale", gravityScale, "must be a finite number");
  return ok;
}

}  // namespace tb
