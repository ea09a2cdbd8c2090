#pragma once
// Drives the object's hinge motor at a random speed, re-rolled every 2.2 to
// 7.2 seconds for the object's whole life. At creation it hangs every child
// on this object's body through the child's joint, so that the children turn
// with it under physics. The hinge's motor switch and maximum torque stay as
// the scene set them; only the speed changes.

#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/HingeJoint2D.h"

namespace tb {

class RandomRotation : public Component {
 public:
  // Working copy of the hinge's motor, overwritten from the hinge at every re-roll.
  JointMotor2D mot;

  void awake() override;
  bool validate(LoadContext& ctx) const override;

  // Re-rolls the motor speed and schedules the next re-roll.
  void RanAng();
  // Schedules RanAng once, after 2.2 to 7.2 seconds.
  void Invokes();

 private:
  TB_REFLECTED(RandomRotation);
  Ref<HingeJoint2D> hinge;
  // Speeds (degrees per second) used when the draw falls within ±100.
  std::vector<float> RotSpeed;
};

}  // namespace tb
