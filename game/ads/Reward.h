#pragma once
// One configured reward of the timed reward and of the daily calendar: what it
// is (its currency's name), how much, and the picture its message and list
// entry show. The amount is credited to the knife-throw game's coins.

#include <string>

#include "engine/gfx/SpriteAsset.h"

namespace tb {

struct Reward {
  std::string unit;
  int reward = 0;
  SpriteAsset sprite;

  template <class R>
  static void fields(R& r) {
    r("unit", &Reward::unit)("reward", &Reward::reward)("sprite", &Reward::sprite);
  }
};

}  // namespace tb
