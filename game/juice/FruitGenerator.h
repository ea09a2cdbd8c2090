#pragma once
// Holds the children at recorded local positions (by child index) in every
// frame, so that jointed children keep their places while they turn; the
// rotations are left to physics. StorePos fills `Pos` when it starts.

#include <vector>

#include "engine/core/TypeInfo.h"

namespace tb {

class FruitGenerator : public Component {
 public:
  std::vector<Vec3> Pos;

  void update() override;
};

}  // namespace tb
