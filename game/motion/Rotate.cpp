/*
 * Adds a fixed z turn per update; clearing rotate leaves the angle reached.
 */
#include "game/motion/Rotate.h"

namespace tb {

TB_COMPONENT(Rotate) { r.field("rotate", &Rotate::rotate).field("angle", &Rotate::angle); }

void Rotate::update() {
  if (rotate) transform().rotate(Vec3(0, 0, angle));
}

}  // namespace tb
