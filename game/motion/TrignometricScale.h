#pragma once
// Swings the local scale around its start: start + ScaleLimit ×
// sin(t × ScaleFrequency). No zero test: an all-zero setup pins the scale.

#include "engine/base/Math.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class TrignometricScale : public Component {
 public:
  Vec3 ScaleLimit{0, 0, 0};
  Vec3 ScaleFrequency{0, 0, 0};

  void start() override;
  void update() override;

 private:
  Vec3 FinalScale{0, 0, 0};
  Vec3 StartRotation{0, 0, 0};  // despite its name, the scale captured at start
};

}  // namespace tb
