#pragma once
// Swings the local Euler angles around their start: start + AngleLimit ×
// sin(t × RotationFrequency) degrees. With a zero AngleLimit or a zero
// RotationFrequency the step leaves the rotation alone.

#include "engine/base/Math.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class TrignometricRotation : public Component {
 public:
  Vec3 AngleLimit{0, 0, 0};
  Vec3 RotationFrequency{0, 0, 0};

  void start() override;
  void update() override;

 private:
  Vec3 FinalRotation{0, 0, 0};
  Vec3 StartRotation{0, 0, 0};
};

}  // namespace tb
