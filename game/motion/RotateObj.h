#pragma once
// Waits until frame MaxCount (counting from 1), then sets the object's world
// rotation to accumulated Euler angles that grow by 40 degrees per second
// (−40 with IsOposite). After each turning step the counter is held at a
// sentinel, so that every later frame turns too.

#include "engine/core/TypeInfo.h"

namespace tb {

class RotateObj : public Component {
 public:
  bool IsOposite = false;
  int MaxCount = 0;

  void update() override;

 private:
  int count = 0;
  Vec3 rotationEuler{0, 0, 0};
};

}  // namespace tb
