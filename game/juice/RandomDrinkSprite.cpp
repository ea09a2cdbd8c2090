/*
 * Picks the drink's picture and runs its coin burst. start() draws the first glass, and Deactive()
 * draws the next one before it hides the drink, so the new picture is already in place when the
 * drink is shown again. Coins() plays the sound on child 0 and starts a repeating call of
 * CoinInst(), which counts in coincon and ends the repetition itself.
 */
#include "game/juice/RandomDrinkSprite.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/juice/JuiceScene.h"

namespace tb {

void reflectRandomDrinkSprite(Reflect<RandomDrinkSprite>& r) {
  r.field("DrinkGlass", &RandomDrinkSprite::DrinkGlass)
      .field("coinCount", &RandomDrinkSprite::coinCount)
      .field("Coin", &RandomDrinkSprite::Coin)
      .field("coincon", &RandomDrinkSprite::coincon)
      .op("Coins", &RandomDrinkSprite::Coins)
      .op("Deactive", &RandomDrinkSprite::Deactive)
      .op("CoinInst", &RandomDrinkSprite::CoinInst);
}

TB_COMPONENT(RandomDrinkSprite) { reflectRandomDrinkSprite(r); }

void RandomDrinkSprite::pickGlass() {
  if (DrinkGlass.empty()) return;
  const int i = world().random().range(0, static_cast<int>(DrinkGlass.size()));
  if (auto* picture = getComponent<SpriteRenderer>()) picture->sprite = DrinkGlass[static_cast<std::size_t>(i)];
}

void RandomDrinkSprite::start() { pickGlass(); }

void RandomDrinkSprite::Deactive() {
  pickGlass();
  gameObject().setActive(false);
}

void RandomDrinkSprite::Coins() {
  if (gameObject().childCount() > 0) juice::playSound(gameObject().child(0));
  invokeRepeating("CoinInst", 0, 0.1f);
}

void RandomDrinkSprite::CoinInst() {
  // With coinCount 3, the calls at 0, 0.1 and 0.2 s pass this test and count coincon up to 3. The
  // fourth, at 0.3 s, makes no coin: it sets coincon back to 0 for the next burst and stops the
  // repetition.
  if (coincon >= coinCount) {
    coincon = 0;
    cancelInvoke("CoinInst");
    return;
  }
  coincon = coincon + 1;
  if (GameObject* coin = Coin.get()) world().instantiate(*coin, transform().position());
}

bool RandomDrinkSprite::validate(LoadContext& ctx) const {
  bool ok = true;
  // The caller's field name is put back at the end.
  const std::string saved = ctx.field;
  ctx.field = "RandomDrinkSprite.DrinkGlass";
  if (DrinkGlass.empty()) ok = ctx.fail("needs at least one glass picture");
  ctx.field = "RandomDrinkSprite.Coin";
  if (!Coin.isSet()) ok = ctx.fail("needs the coin template");
  ctx.field = "RandomDrinkSprite";
  if (!getComponent<SpriteRenderer>()) ok = ctx.fail("the drink needs a SpriteRenderer");
  if (gameObject().childCount() == 0 || !gameObject().child(0)->getComponent<AudioSource>())
    ok = ctx.fail("the drink's child 0 needs an AudioSource (the burst sound)");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
