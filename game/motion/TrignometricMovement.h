#pragma once
// Swings the object's local position around where it started: start +
// Distance × sin(t × MovementFrequency) per axis (cos on y when `circular`),
// t being the time since the scene loaded, so all oscillators share one clock.

#include "engine/base/Math.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class TrignometricMovement : public Component {
 public:
  Vec3 Distance{0, 0, 0};
  Vec3 MovementFrequency{0, 0, 0};
  bool circular = false;

  void start() override;
  void update() override;

 private:
  Vec3 Moveposition{0, 0, 0};
  Vec3 startPosition{0, 0, 0};
};

}  // namespace tb
