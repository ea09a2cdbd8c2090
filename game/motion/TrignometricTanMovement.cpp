#include "game/motion/TrignometricTanMovement.h"

#include <cmath>

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(TrignometricTanMovement) {
  r.field("Distance", &TrignometricTanMovement::Distance)
      .field("MovementFrequency", &TrignometricTanMovement::MovementFrequency)
      .field("circular", &TrignometricTanMovement::circular);
}

void TrignometricTanMovement::start() { startPosition = transform().localPosition(); }

void TrignometricTanMovement::update() {
  const float t = world().time().timeSinceLevelLoad();
  const float argX = t * MovementFrequency.x;
  const float argY = t * MovementFrequency.y;
  const float argZ = t * MovementFrequency.z;
  const float waveY = circular ? std::tan(argY) : std::tan(argY);
  Moveposition.x = startPosition.x + std::tan(argX) * Distance.x;
  Moveposition.y = startPosition.y + waveY * Distance.y;
  Moveposition.z = startPosition.z + std::tan(argZ) * Distance.z;
  transform().setLocalPosition(Moveposition);
}

}  // namespace tb
