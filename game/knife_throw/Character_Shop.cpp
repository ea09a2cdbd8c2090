/*
 * Writes the entry's price as decimal text into a label two levels below it, and rejects a
 * negative price in validate().
 */
#include "game/knife_throw/Character_Shop.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"

namespace tb {

TB_COMPONENT(Character_Shop) { r.field("price", &Character_Shop::price); }

bool Character_Shop::validate(LoadContext& ctx) const {
  if (price >= 0) return true;
  const std::string saved = ctx.field;
  ctx.field = "Character_Shop.price";
  ctx.fail("must not be negative, got " + std::to_string(price));
  ctx.field = saved;
  return false;
}

void Character_Shop::start() {
  GameObject* lock = gameObject().child(0);
  GameObject* label = lock ? lock->child(0) : nullptr;
  // If the lock or its label is missing, priceText is null and no text is written.
  priceText = label ? label->getComponent<Text>() : nullptr;
  if (Text* t = priceText.get()) t->text = std::to_string(price);
}

}  // namespace tb
