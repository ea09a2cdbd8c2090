#include "game/motion/TrignometricRotation.h"

#include <cmath>

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(TrignometricRotation) {
  r.field("AngleLimit", &TrignometricRotation::AngleLimit)
      .field("RotationFrequency", &TrignometricRotation::RotationFrequency);
}

void TrignometricRotation::start() { StartRotation = transform().localEulerAngles(); }

void TrignometricRotation::update() {
  if (approxEqual(AngleLimit, Vec3(0)) || approxEqual(RotationFrequency, Vec3(0))) return;
  const float t = world().time().timeSinceLevelLoad();
  const float argX = t * RotationFrequency.x;
  const float argY = t * RotationFrequency.y;
  const float argZ = t * RotationFrequency.z;
  FinalRotation.x = StartRotation.x + std::sin(argX) * AngleLimit.x;
  FinalRotation.y = StartRotation.y + std::sin(argY) * AngleLimit.y;
  FinalRotation.z = StartRotation.z + std::sin(argZ) * AngleLimit.z;
  transform().setLocalEulerAngles(FinalRotation);
}

}  // namespace tb
