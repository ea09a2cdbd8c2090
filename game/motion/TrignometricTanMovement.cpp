#include "game/motion/TrignometricTanMovement.h"

#include "engine/core/World.h"
#include "game/motion/Oscillation.h"

namespace tb {

TB_COMPONENT(TrignometricTanMovement) {
  r.field("Distance", &TrignometricTanMovement::Distance)
      .field("MovementFrequency", &TrignometricTanMovement::MovementFrequency)
      .field("circular", &TrignometricTanMovement::circular);
}

void TrignometricTanMovement::start() { startPosition = transform().localPosition(); }

void TrignometricTanMovement::update() {
  const float t = world().time().timeSinceLevelLoad();
  // `circular` has no effect here: both of its settings give the tangent on y.
  Moveposition = oscillate(startPosition, Distance, MovementFrequency, t, Wave::Tan, Wave::Tan, Wave::Tan);
  transform().setLocalPosition(Moveposition);
}

}  // namespace tb
