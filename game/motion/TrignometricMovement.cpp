/*
 * Recomputes the position from the clock on each update instead of adding steps, so rounding
 * errors do not build up.
 */
#include "game/motion/TrignometricMovement.h"

#include "engine/core/World.h"
#include "game/motion/Oscillation.h"

namespace tb {

TB_COMPONENT(TrignometricMovement) {
  r.field("Distance", &TrignometricMovement::Distance)
      .field("MovementFrequency", &TrignometricMovement::MovementFrequency)
      .field("circular", &TrignometricMovement::circular);
}

// Taken once, as the fixed centre; reading it again later would add the swing to itself.
void TrignometricMovement::start() { startPosition = transform().localPosition(); }

void TrignometricMovement::update() {
  const float t = world().time().timeSinceLevelLoad();
  Moveposition =
      oscillate(startPosition, Distance, MovementFrequency, t, Wave::Sin, circular ? Wave::Cos : Wave::Sin, Wave::Sin);
  transform().setLocalPosition(Moveposition);
}

}  // namespace tb
