#include "game/motion/TrignometricMovement.h"

#include <cmath>

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(TrignometricMovement) {
  r.field("Distance", &TrignometricMovement::Distance)
      .field("MovementFrequency", &TrignometricMovement::MovementFrequency)
      .field("circular", &TrignometricMovement::circular);
}

void TrignometricMovement::start() { startPosition = transform().localPosition(); }

void TrignometricMovement::update() {
  const float t = world().time().timeSinceLevelLoad();
  const float argX = t * MovementFrequency.x;
  const float argY = t * MovementFrequency.y;
  const float argZ = t * MovementFrequency.z;
  const float waveY = circular ? std::cos(argY) : std::sin(argY);
  Moveposition.x = startPosition.x + std::sin(argX) * Distance.x;
  Moveposition.y = startPosition.y + waveY * Distance.y;
  Moveposition.z = startPosition.z + std::sin(argZ) * Distance.z;
  transform().setLocalPosition(Moveposition);
}

}  // namespace tb
