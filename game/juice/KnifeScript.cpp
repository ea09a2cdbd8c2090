/*
 * Turns taps into level starts and throws, and follows one knife from waiting to flight to
 * removal. throwKnife() marks the knife as clicked, launches it and schedules both its successor
 * and its own end, so two knives exist for a while and sceneKnife() picks the one that others
 * should act on. In flight, contacts with fruits silence the target while FruitBlastScript counts
 * the cut in FruitsDes; the top sensor then reads that count to decide whether the attempt failed.
 */
#include "game/juice/KnifeScript.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/gfx/CameraShaker.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Vibration.h"
#include "game/juice/GameManager.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/MixerScript.h"
#include "game/motion/TrignometricMovement.h"
#include "game/progress/Progress.h"

namespace tb {

void reflectKnifeScript(Reflect<KnifeScript>& r) {
  r.field("FruitsDes", &KnifeScript::FruitsDes)
      .field("Circle", &KnifeScript::Circle)
      .field("Vignette", &KnifeScript::Vignette)
      .field("Knifes", &KnifeScript::Knifes)
      .field("Playable", &KnifeScript::Playable)
      .field("cantPlay", &KnifeScript::cantPlay)
      .field("classicFruit", &KnifeScript::classicFruit)
      .field("arcadeFruit", &KnifeScript::arcadeFruit)
      .field("relaxFruit", &KnifeScript::relaxFruit)
      .field("kniveSlice", &KnifeScript::kniveSlice)
      .field("policyBtn", &KnifeScript::policyBtn)
      .op("setBonusVisble", &KnifeScript::setBonusVisble)
      .op("autoLoadNext", &KnifeScript::autoLoadNext)
      .op("KnifeSpriteChange", &KnifeScript::KnifeSpriteChange)
      .op("Inst", &KnifeScript::Inst)
      .op("gameOv", &KnifeScript::gameOv);
}

TB_COMPONENT(KnifeScript) { reflectKnifeScript(r); }

// Ends the walk at the first knife not yet thrown. Between a throw and the arrival of its copy
// there is none, and the first knife found is returned instead; null means no active knife.
KnifeScript* KnifeScript::sceneKnife(World& world) {
  KnifeScript* any = nullptr;
  KnifeScript* waiting = nullptr;
  // The inlined walk: the bot and the mixer ask every frame.
  world.visitActive([&](GameObject& o) {
    if (auto* k = o.getComponent<KnifeScript>()) {
      if (!any) any = k;
      if (!k->clicked) waiting = k;
    }
    return waiting == nullptr;
  });
  return waiting ? waiting : any;
}

void KnifeScript::start() {
  // The successor is copied from a knife already in flight, so its count starts afresh here.
  FruitsDes = 0;
  if (GameObject* v = Vignette.get()) v->setActive(false);
  KnifeSpriteChange();
}

void KnifeScript::update() {
  const Input& in = world().input();
  if (in.pointerDown && !in.pointerOverUi() && !cantPlay) {
    // One tap does one thing: the tap that starts the level does not also throw.
    if (Playable == 0)
      startLevel();
    else if (!clicked)
      throwKnife();
  }
  if (clicked) transform().rotate({0, 0, -20});
}

void KnifeScript::startLevel() {
  // From here on a tap throws; the camera parameter must be 1 as well, because MixerScript places
  // follow-up clusters only then.
  Playable = 1;
  juice::setCameraPlayable(world(), 1);
  if (auto* mixer = world().findObjectOfType<MixerScript>()) mixer->InsFruitCon();
  setBonusVisble(false);
}

void KnifeScript::throwKnife() {
  // Set first, so that further taps no longer throw this knife and sceneKnife() prefers its
  // successor.
  clicked = true;
  juice::playSound(&gameObject());
  // The idle movement is switched off before the body becomes dynamic, leaving the flight to
  // physics.
  if (auto* bob = getComponent<TrignometricMovement>()) bob->setEnabled(false);
  if (auto* body = getComponent<Rigidbody2D>()) {
    body->bodyType = RigidbodyType2D::Dynamic;
    body->addForce({0, 1300}, ForceMode2D::Force);
  }
  // The removal has to come later than Inst(), which runs on this knife and copies it: 0.2 s
  // against 1 s.
  world().destroy(gameObject(), 1.0f);
  invoke("Inst", 0.2f);
}

void KnifeScript::Inst() {
  GameObject* copy = world().instantiate(gameObject(), {0, -2.5f, 0});
  if (!copy) return;
  // The copy comes from a knife whose idle movement throwKnife() disabled, so it is enabled again.
  if (auto* bob = copy->getComponent<TrignometricMovement>()) bob->setEnabled(true);
}

void KnifeScript::onTriggerEnter(const Contact& contact) {
  if (contact.otherTag == "Fruits") {
    if (GameObject* target = world().object(contact.otherObject)) {
      juice::playSound(target);
      // With its collider off, the cut target cannot be touched and counted a second time.
      if (Component* collider = world().component(contact.otherCollider)) collider->setEnabled(false);
      if (auto* picture = target->getComponent<SpriteRenderer>()) {
        picture->sprite = Circle;
        picture->color = {1, 1, 1, 0.5f};
      }
    }
  }
  // A knife with at least one cut passes the sensor without consequence.
  if (contact.otherTag == "MainCamera" && FruitsDes == 0) failAttempt();
}

void KnifeScript::failAttempt() {
  cantPlay = true;
  invoke("gameOv", 0.5f);
  // Hides the knife that would be thrown next, or the thrown one itself if no copy exists yet.
  if (KnifeScript* knife = sceneKnife(world()))
    if (auto* picture = knife->getComponent<SpriteRenderer>()) picture->setEnabled(false);
  if (CameraShaker* shaker = CameraShaker::instance()) shaker->shakeOnce(2, 30, 0, 0.5f);
  vibrate();
  if (GameObject* v = Vignette.get()) {
    // Switching off and on makes a vignette still showing from an earlier miss go through its
    // activation again.
    v->setActive(false);
    v->setActive(true);
  }
}

void KnifeScript::gameOv() {
  if (auto* gm = world().findObjectOfType<GameManager>())
    if (GameObject* panel = gm->GameOver.get()) panel->setActive(true);
  cantPlay = false;
}

// Goes on to a cluster without a tap. Playable rises by one, so 0 becomes 1, and update() throws
// at any value but 0; the camera parameter is set to 1 whatever Playable has reached.
void KnifeScript::autoLoadNext() {
  Playable = Playable + 1;
  juice::setCameraPlayable(world(), 1);
  if (auto* mixer = world().findObjectOfType<MixerScript>()) mixer->InsFruitCon();
  setBonusVisble(false);
}

void KnifeScript::setBonusVisble(bool flag) {
  // Empty references are skipped, which is what lets policyBtn stay unset.
  for (const ObjectRef* o : {&classicFruit, &arcadeFruit, &relaxFruit, &kniveSlice, &policyBtn})
    if (GameObject* g = o->get()) g->setActive(flag);
}

void KnifeScript::KnifeSpriteChange() {
  // Runs from start(), so each new copy shows the current selection. With five pictures the
  // numbers 0 to 4 are accepted; any other leaves the picture as it is.
  const int n = progress::knifeSel();
  if (n < 0 || static_cast<std::size_t>(n) >= Knifes.size()) return;  // a saved number beyond the list
  if (auto* picture = getComponent<SpriteRenderer>()) picture->sprite = Knifes[static_cast<std::size_t>(n)];
}

bool KnifeScript::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "KnifeScript";
  if (!gameObject().compareTag("Knife")) ok = ctx.fail("the knife must be tagged \"Knife\"");
  if (!getComponent<SpriteRenderer>() || !getComponent<Rigidbody2D>() || !getComponent<Collider2D>() ||
      !getComponent<AudioSource>() || !getComponent<TrignometricMovement>())
    ok = ctx.fail(
        "the knife needs a SpriteRenderer, a Rigidbody2D, a trigger collider, an AudioSource and a "
        "TrignometricMovement");
  if (Knifes.empty()) {
    ctx.field = "KnifeScript.Knifes";
    ok = ctx.fail("needs at least one knife picture");
  }
  // policyBtn is left out of this list because it is optional.
  const std::pair<const ObjectRef*, const char*> menu[] = {{&classicFruit, "classicFruit"},
                                                           {&arcadeFruit, "arcadeFruit"},
                                                           {&relaxFruit, "relaxFruit"},
                                                           {&kniveSlice, "kniveSlice"},
                                                           {&Vignette, "Vignette"}};
  for (const auto& [ref, name] : menu)
    if (!ref->isSet()) {
      ctx.field = std::string("KnifeScript.") + name;
      ok = ctx.fail("needs an object");
    }
  ctx.field = saved;
  return ok;
}

}  // namespace tb
