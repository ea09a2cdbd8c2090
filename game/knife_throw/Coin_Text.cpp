/*
 * Compares the class-wide coin balance with the last one seen on each update and rewrites the
 * label only when they differ.
 */
#include "game/knife_throw/Coin_Text.h"

#include <string>

#include "game/knife_throw/Game_Controller.h"

namespace tb {

TB_COMPONENT(Coin_Text) { r.field("thisText", &Coin_Text::thisText); }

bool Coin_Text::validate(LoadContext& ctx) const {
  if (thisText.isSet()) return true;
  const std::string saved = ctx.field;
  ctx.field = "Coin_Text.thisText";
  ctx.fail("must name an object with a Text");
  ctx.field = saved;
  return false;
}

void Coin_Text::update() {
  const std::int32_t coins = Game_Controller::COINS;
  if (coins != thisScore) showCoins(coins);
}

void Coin_Text::showCoins(std::int32_t coins) {
  // Recorded even when the label is gone, so later frames need only the comparison.
  thisScore = coins;
  if (Text* t = thisText.get()) t->text = std::to_string(coins);
}

}  // namespace tb
