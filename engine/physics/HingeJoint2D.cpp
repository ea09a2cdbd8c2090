/*
 * Wraps a Box2D revolute joint and converts between the fields' degrees and Box2D's radians. build
 * creates the joint and then calls pushSettings, which compares the fields with the applied copies
 * and passes on differences. The speed and angle getters read the live joint and give 0 while
 * there is none.
 */
#include "engine/physics/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Validation.h"

namespace tb {

namespace {
constexpr float kRadians = 3.14159265358979f / 180.0f;
}

TB_COMPONENT(HingeJoint2D) {
  jointFields(r);
  r.field("useMotor", &HingeJoint2D::useMotor)
      .field("motor", &HingeJoint2D::motor)
      .field("useLimits", &HingeJoint2D::useLimits)
      .field("limits", &HingeJoint2D::limits);
}

b2Joint* HingeJoint2D::build(const Frame& f) {
  b2RevoluteJointDef d;
  connect(d, d.localAnchorA, d.localAnchorB, f);
  d.referenceAngle = f.own->GetAngle() - f.other->GetAngle();
  b2Joint* j = physics().box2d().CreateJoint(&d);
  // A fresh joint starts with motor and limits off, so these flags match it and a switch that is
  // on counts as a change.
  appliedMotor_ = appliedLimits_ = false;
  appliedMotorSettings_ = {};
  appliedLimitValues_ = {};
  pushSettings(*j);
  return j;
}

void HingeJoint2D::pushSettings(b2Joint& joint) {
  auto& j = static_cast<b2RevoluteJoint&>(joint);
  if (useMotor != appliedMotor_) j.EnableMotor(useMotor);
  if (!(motor == appliedMotorSettings_)) {
    // 90 degrees per second becomes about 1.571 radians per second. A non-finite value is skipped
    // and the joint keeps its former one.
    if (std::isfinite(motor.motorSpeed)) j.SetMotorSpeed(motor.motorSpeed * kRadians);
    if (std::isfinite(motor.maxMotorTorque)) j.SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
  }
  if (useLimits != appliedLimits_) j.EnableLimit(useLimits);
  // Box2D requires the lower limit not to exceed the upper, so the pair is sorted: 30 and -30
  // become about -0.524 to 0.524 radians.
  if (!(limits == appliedLimitValues_) && std::isfinite(limits.min) && std::isfinite(limits.max))
    j.SetLimits(std::min(limits.min, limits.max) * kRadians, std::max(limits.min, limits.max) * kRadians);
  appliedMotor_ = useMotor;
  appliedMotorSettings_ = motor;
  appliedLimits_ = useLimits;
  appliedLimitValues_ = limits;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() / kRadians : 0;
}

float HingeJoint2D::jointAngle() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() / kRadians : 0;
}

bool HingeJoint2D::validateSettings(LoadContext& ctx) const {
  bool ok = true;
  // Negated comparisons also catch NaN. The checks do not stop at the first failure, so one load
  // can report several bad fields.
  if (!(motor.maxMotorTorque >= 0)) ok = failField(ctx, type().name, "motor.maxMotorTorque", "must be 0 or more");
  if (!std::isfinite(motor.motorSpeed)) ok = failField(ctx, type().name, "motor.motorSpeed", "must be a finite number");
  if (!(limits.min <= limits.max)) ok = failField(ctx, type().name, "limits", "min must not be above max");
  return ok;
}

}  // namespace tb
