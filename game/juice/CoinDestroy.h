#pragma once
// Removes its own object (called by the scene: a coin's animation event).

#include "engine/core/TypeInfo.h"

namespace tb {

class CoinDestroy : public Component {
 public:
  void CoinDes();
};

}  // namespace tb
