#pragma once
// Turns the object by `angle` degrees about its own z axis every frame while
// `rotate` is true (a turn per frame, so its speed follows the frame rate).

#include "engine/core/TypeInfo.h"

namespace tb {

class Rotate : public Component {
 public:
  bool rotate = false;
  float angle = 0;

  void update() override;
};

}  // namespace tb
