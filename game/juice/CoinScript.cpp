/*
 * Keeps the shown balance in step with the saved one. The component holds no count of its own:
 * cointest reads the saved coins, at start, after a pickup and when ButtonManager has taken the
 * price of a knife.
 */
#include "game/juice/CoinScript.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/juice/JuiceCoins.h"

namespace tb {

TB_COMPONENT(CoinScript) { r.field("CoinSound", &CoinScript::CoinSound).op("cointest", &CoinScript::cointest); }

void CoinScript::start() { cointest(); }

void CoinScript::cointest() {
  if (gameObject().childCount() == 0) return;
  if (auto* text = gameObject().child(0)->getComponent<Text>()) text->text = std::to_string(juice::coins());
}

void CoinScript::onTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "Coin") return;
  // A copy is made and later destroyed, so the template remains for the next coin.
  if (GameObject* sound = CoinSound.get())
    if (GameObject* copy = world().instantiate(*sound, transform().position())) world().destroy(*copy, 1.0f);
  if (auto* anim = getComponent<Animator>()) anim->SetTrigger("CoinCollected");
  if (GameObject* coin = world().object(contact.otherObject)) world().destroy(*coin);
  // Saved before cointest reads it back: 7 coins become 8 and the text shows 8.
  juice::setCoins(juice::coins() + 1);
  cointest();
}

bool CoinScript::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "CoinScript";
  if (!getComponent<Collider2D>()) ok = ctx.fail("the coin counter needs a trigger collider");
  // Without this child cointest would return without showing anything.
  if (gameObject().childCount() == 0 || !gameObject().child(0)->getComponent<Text>())
    ok = ctx.fail("the coin counter's child 0 needs a Text (the balance)");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
