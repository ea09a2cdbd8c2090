#pragma once
// The drink shown after each complete cluster: a glass picture drawn at
// random, and on request (`Coins`, called by the scene) a burst of
// `coinCount` coins, one every 0.1 s, at the drink's position. `Deactive`
// draws the next glass and hides the drink.

#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class RandomDrinkSprite : public Component {
 public:
  int coinCount = 3;
  ObjectRef Coin;  // the coin template

  void start() override;
  bool validate(LoadContext& ctx) const override;

  void Coins();
  void Deactive();
  void CoinInst();

 private:
  friend void reflectRandomDrinkSprite(Reflect<RandomDrinkSprite>&);
  void pickGlass();
  std::vector<SpriteAsset> DrinkGlass;
  int coincon = 0;
};

}  // namespace tb
