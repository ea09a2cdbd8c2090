/*
 * Cuts a bonus fruit in two and cleans up after it. The trigger contact pays the coin, hides the
 * whole sprite and calls ExplodeKiwi(), which frees the halves and pushes them apart. From then on
 * update() counts game time until it destroys the fruit, and onDestroy() takes the freed halves
 * along.
 */
#include "game/knife_throw/Kiwi_Behavior.h"

#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/knife_throw/Counter.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/knife_throw/Sounds_Manager.h"

namespace tb {

TB_COMPONENT(Kiwi_Behavior) {
  r.field("kiwiHalfOne", &Kiwi_Behavior::kiwiHalfOne)
      .field("kiwiHalfTwo", &Kiwi_Behavior::kiwiHalfTwo)
      .field("sideForce", &Kiwi_Behavior::sideForce)
      .field("upForce", &Kiwi_Behavior::upForce)
      .field("timeBeforeDestroy", &Kiwi_Behavior::timeBeforeDestroy);
}

bool Kiwi_Behavior::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  auto half = [&](const ObjectRef& ref, const char* field) {
    ctx.field = std::string("Kiwi_Behavior.") + field;
    if (!ref)
      ok = ctx.fail("needs a half of the fruit");
    else if (!ref->getComponent<Rigidbody2D>())
      ok = ctx.fail("'" + ref->name() + "' needs a Rigidbody2D");
  };
  half(kiwiHalfOne, "kiwiHalfOne");
  half(kiwiHalfTwo, "kiwiHalfTwo");
  ctx.field = saved;
  return ok;
}

void Kiwi_Behavior::onTriggerEnter(const Contact& contact) {
  // The hit flag limits a fruit to one coin, even if more knives pass while it waits to be
  // removed.
  if (contact.otherTag != "Knife" || hit) return;
  Sounds_Manager::playKiwiSound = true;
  hit = true;
  Game_Controller::COINS = addClamped(Game_Controller::COINS, 1);
  if (auto* sprite = getComponent<SpriteRenderer>()) sprite->setEnabled(false);
  ExplodeKiwi();
}

void Kiwi_Behavior::ExplodeKiwi() {
  exploding = true;
  GameObject* halves[] = {kiwiHalfOne.get(), kiwiHalfTwo.get()};
  for (GameObject* half : halves) {
    if (!half) continue;
    // Detached from the fruit, so the turning log no longer carries the half along.
    half->transform().setParent(nullptr, true);
    if (auto* body = half->getComponent<Rigidbody2D>()) {
      // Switched on before the push below.
      body->setEnabled(true);
      body->gravityScale = 1;
    }
  }
  if (GameObject* one = halves[0])
    if (auto* body = one->getComponent<Rigidbody2D>()) body->addForce(GetRandomForce(false), ForceMode2D::Force);
  if (GameObject* two = halves[1])
    if (auto* body = two->getComponent<Rigidbody2D>()) body->addForce(GetRandomForce(true), ForceMode2D::Force);
}

Vec2 Kiwi_Behavior::GetRandomForce(bool right) {
  // With sideForce 50 and upForce 100, the sideways push lies between 40 and 60 and the upward one
  // between 100 and 110; the left half gets the sideways value negated.
  const float s = world().random().range(sideForce - 10, sideForce + 10);
  const float u = world().random().range(upForce, upForce + 10);
  return right ? Vec2(s, u) : Vec2(-s, u);
}

void Kiwi_Behavior::update() {
  if (!exploding) return;
  // The time is tested before it is added to: with a limit of 1 s and frames of 0.5 s, the third
  // update removes the fruit.
  if (thisTime < timeBeforeDestroy) {
    thisTime += world().time().deltaTime;
    return;
  }
  world().destroy(gameObject());
}

void Kiwi_Behavior::onDestroy() {
  // An uncut fruit still holds its halves, so only freed ones are removed by hand.
  if (!exploding) return;
  if (GameObject* one = kiwiHalfOne.get()) world().destroy(*one);
  if (GameObject* two = kiwiHalfTwo.get()) world().destroy(*two);
}

}  // namespace tb
