#pragma once
// A fruit piece: 0.2 s after it is released it becomes a solid falling body
// on physics layer 8 with no drag, so that it drops into the mixer.

#include "engine/core/TypeInfo.h"

namespace tb {

class FruitCutted : public Component {
 public:
  static constexpr int mixerLayer = 8;

  void start() override;
  void MoveToMixer();
};

}  // namespace tb
