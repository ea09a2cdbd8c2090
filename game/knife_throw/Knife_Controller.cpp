/*
 * Throws one knife and settles what it hits. update() waits for a tap and launches once, and
 * onCollisionEnter() then either fixes the knife to the log or lets it drop and reports the fatal
 * hit. Results leave through class-wide flags and the score, which the manager, sound and game
 * controller classes hold.
 */
#include "game/knife_throw/Knife_Controller.h"

#include "engine/core/World.h"
#include "engine/gfx/CameraShaker.h"
#include "engine/services/Vibration.h"
#include "game/knife_throw/Counter.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/knife_throw/Knife_Manager.h"
#include "game/knife_throw/Sounds_Manager.h"
#include "game/knife_throw/Trunk_Behavior.h"

namespace tb {

TB_COMPONENT(Knife_Controller) {
  r.field("thisRigidbody", &Knife_Controller::thisRigidbody)
      .field("shootForce", &Knife_Controller::shootForce)
      .field("thisPolygonCollider", &Knife_Controller::thisPolygonCollider);
}

void Knife_Controller::update() {
  // settingGameOver is tested too, because the state is still GAME in the delay after a fatal hit.
  if (shot || Game_Controller::gameState != GameState::GAME || Game_Controller::settingGameOver) return;
  const Input& in = world().input();
  // A press that went to a button (the pause button) is the button's, not a throw.
  if (in.pointerDown && !in.pointerOverUi()) LaunchKnife();
}

void Knife_Controller::LaunchKnife() {
  if (Rigidbody2D* body = thisRigidbody.get()) body->addForce(Vec2(0, 1) * shootForce, ForceMode2D::Force);
  shot = true;
  Sounds_Manager::playThrowSound = true;
}

void Knife_Controller::onCollisionEnter(const Contact& contact) {
  Rigidbody2D* body = thisRigidbody.get();
  if (contact.otherTag == "Trunk" && !cantTouchKnife) {
    cantTouchKnife = true;
    if (body) {
      body->setVelocity(Vec2(0, 0));
      // The knife's own body goes before it is parented, so physics no longer moves it and it
      // turns with the log.
      world().destroy(*body);
    }
    if (GameObject* log = world().object(contact.otherObject)) transform().setParent(&log->transform(), true);
    Knife_Manager::spawnKnife = true;
    Game_Controller::SCORE = addClamped(Game_Controller::SCORE, 1);
    if (!soundPlayed) {
      Sounds_Manager::playTrunkSound = true;
      soundPlayed = true;
    }
    // Removes only this component; the knife object stays in the log as an obstacle.
    world().destroy(*this);
  } else if (contact.otherTag == "Knife" && !cantTouchKnife) {
    if (body) body->setVelocity(Vec2(0, 0));
    Trunk_Behavior::canRotate = false;
    // With its collider off, the knife falls past the others without further contacts.
    if (PolygonCollider2D* collider = thisPolygonCollider.get()) collider->setEnabled(false);
    if (body) body->gravityScale = 1;
    // Game_Controller::update() picks this up and schedules the game over.
    Game_Controller::gameoverTrigger = true;
    Sounds_Manager::playGameoverSound = true;
    // The hit is felt as well as heard.
    vibrate();
    if (CameraShaker* shaker = CameraShaker::instance()) shaker->Shake();
    world().destroy(*this);
  }
}

}  // namespace tb
