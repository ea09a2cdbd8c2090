#include "game/motion/TrignometricScale.h"

#include <cmath>

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(TrignometricScale) {
  r.field("ScaleLimit", &TrignometricScale::ScaleLimit).field("ScaleFrequency", &TrignometricScale::ScaleFrequency);
}

void TrignometricScale::start() { StartRotation = transform().localScale(); }

void TrignometricScale::update() {
  const float t = world().time().timeSinceLevelLoad();
  const float argX = t * ScaleFrequency.x;
  const float argY = t * ScaleFrequency.y;
  const float argZ = t * ScaleFrequency.z;
  FinalScale.x = StartRotation.x + std::sin(argX) * ScaleLimit.x;
  FinalScale.y = StartRotation.y + std::sin(argY) * ScaleLimit.y;
  FinalScale.z = StartRotation.z + std::sin(argZ) * ScaleLimit.z;
  transform().setLocalScale(FinalScale);
}

}  // namespace tb
