#pragma once
// A hinge: the own body turns about the anchor relative to the connected body
// (or the world). The motor, when on, drives the own body's turn relative to
// the connected body toward motorSpeed (degrees per second, counter-clockwise
// positive) with at most maxMotorTorque (N·m). Changes to the fields take
// effect at the next physics step.

#include "engine/physics/Joint2D.h"

namespace tb {

struct JointMotor2D {
  float motorSpeed = 0;          // degrees per second
  float maxMotorTorque = 10000;  // N·m
  template <class R>
  static void fields(R& r) {
    r("motorSpeed", &JointMotor2D::motorSpeed)("maxMotorTorque", &JointMotor2D::maxMotorTorque);
  }
  friend bool operator==(const JointMotor2D&, const JointMotor2D&) = default;
};

struct JointAngleLimits2D {
  float min = 0;  // degrees, relative to the angle when the joint was built
  float max = 0;
  template <class R>
  static void fields(R& r) {
    r("min", &JointAngleLimits2D::min)("max", &JointAngleLimits2D::max);
  }
  friend bool operator==(const JointAngleLimits2D&, const JointAngleLimits2D&) = default;
};

class HingeJoint2D : public Joint2D {
 public:
  bool useMotor = false;
  JointMotor2D motor;
  bool useLimits = false;
  JointAngleLimits2D limits;

  // The own body's turn relative to the connected body, degrees per second.
  float jointSpeed() const;
  float jointAngle() const;

 protected:
  b2Joint* build(const Frame& frame) override;
  void pushSettings(b2Joint& joint) override;
  bool validateSettings(LoadContext& ctx) const override;

 private:
  bool appliedMotor_ = false, appliedLimits_ = false;
  JointMotor2D appliedMotorSettings_;
  JointAngleLimits2D appliedLimitValues_;
};

}  // namespace tb
