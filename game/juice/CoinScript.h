#pragma once
// The juice game's coin counter: a coin ("Coin") that reaches its trigger
// region is removed, plays the pickup sound object and the counter's
// "CoinCollected" animation, and adds 1 to the saved "Coins" at once; the
// text on child 0 shows the saved balance.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class CoinScript : public Component {
 public:
  ObjectRef CoinSound;  // template of the pickup sound object

  void start() override;
  void onTriggerEnter(const Contact& contact) override;
  bool validate(LoadContext& ctx) const override;

  void cointest();
};

}  // namespace tb
