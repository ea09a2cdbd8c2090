/*
 * Counts frames up to a delay, then turns steadily from zero angles.
 */
#include "game/motion/RotateObj.h"

#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(RotateObj) { r.field("IsOposite", &RotateObj::IsOposite).field("MaxCount", &RotateObj::MaxCount); }

void RotateObj::update() {
  count = count + 1;
  if (count < MaxCount) return;
  // Also stops the counter from growing without end.
  count = 99999;
  const float s = IsOposite ? -40.0f : 40.0f;
  rotationEuler = rotationEuler + (Vec3(0, 0, 1) * s) * world().time().deltaTime;
  transform().setEulerAngles(rotationEuler);
}

}  // namespace tb
