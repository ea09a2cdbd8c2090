/*
 * Captures the local Euler angles in start() and rebuilds the rotation from them and the level
 * time in update(), so nothing accumulates from frame to frame.
 */
#include "game/motion/TrignometricRotation.h"

#include "engine/core/World.h"
#include "game/motion/Oscillation.h"

namespace tb {

TB_COMPONENT(TrignometricRotation) {
  r.field("AngleLimit", &TrignometricRotation::AngleLimit)
      .field("RotationFrequency", &TrignometricRotation::RotationFrequency);
}

void TrignometricRotation::start() { StartRotation = transform().localEulerAngles(); }

void TrignometricRotation::update() {
  // One axis clearly off zero in both vectors gets past this test.
  if (approxEqual(AngleLimit, Vec3(0)) || approxEqual(RotationFrequency, Vec3(0))) return;
  const float t = world().time().timeSinceLevelLoad();
  FinalRotation = oscillate(StartRotation, AngleLimit, RotationFrequency, t, Wave::Sin, Wave::Sin, Wave::Sin);
  transform().setLocalEulerAngles(FinalRotation);
}

}  // namespace tb
