#pragma once
// Like TrignometricMovement with the tangent on every axis. `circular` is
// read but both of its settings give the tangent on y.

#include "engine/base/Math.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class TrignometricTanMovement : public Component {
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
