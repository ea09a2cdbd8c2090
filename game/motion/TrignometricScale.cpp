/*
 * Rebuilds the local scale in update() from the one captured in start() and the time since level
 * load, so start() must run first and frame length adds no drift.
 */
#include "game/motion/TrignometricScale.h"

#include "engine/core/World.h"
#include "game/motion/Oscillation.h"

namespace tb {

TB_COMPONENT(TrignometricScale) {
  r.field("ScaleLimit", &TrignometricScale::ScaleLimit).field("ScaleFrequency", &TrignometricScale::ScaleFrequency);
}

void TrignometricScale::start() { StartRotation = transform().localScale(); }

void TrignometricScale::update() {
  const float t = world().time().timeSinceLevelLoad();
  FinalScale = oscillate(StartRotation, ScaleLimit, ScaleFrequency, t, Wave::Sin, Wave::Sin, Wave::Sin);
  transform().setLocalScale(FinalScale);
}

}  // namespace tb
