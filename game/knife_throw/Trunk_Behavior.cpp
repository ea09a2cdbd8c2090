/*
 * Runs one log from its first turn to its removal. While canRotate is up, update turns the log
 * through Rotate; when explodeTrunkTrigger is seen, it starts a routine that breaks the log,
 * waits, and asks Knife_Manager for the next level. Both flags are static and shared by all logs,
 * whereas canExplode and the rotation state belong to a single log.
 */
#include "game/knife_throw/Trunk_Behavior.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/knife_throw/Knife_Manager.h"
#include "game/knife_throw/Sounds_Manager.h"

namespace tb {

bool Trunk_Behavior::canRotate = false;
bool Trunk_Behavior::explodeTrunkTrigger = false;

TB_COMPONENT(Trunk_Behavior) {
  r.field("minRotationSpeed", &Trunk_Behavior::minRotationSpeed)
      .field("maxRotationSpeed", &Trunk_Behavior::maxRotationSpeed)
      .field("minRotationTime", &Trunk_Behavior::minRotationTime)
      .field("maxRotationTime", &Trunk_Behavior::maxRotationTime)
      .field("maxAcceleration", &Trunk_Behavior::maxAcceleration)
      .field("trunkPartsContainer", &Trunk_Behavior::trunkPartsContainer)
      .classWide("canRotate", &Trunk_Behavior::canRotate)
      .classWide("explodeTrunkTrigger", &Trunk_Behavior::explodeTrunkTrigger);
}

bool Trunk_Behavior::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "Trunk_Behavior";
  if (!gameObject().compareTag("Trunk")) ok = ctx.fail("the log must be tagged \"Trunk\"");
  ctx.field = "Trunk_Behavior.trunkPartsContainer";
  const GameObject* parts = trunkPartsContainer.get();
  const GameObject* first = gameObject().child(0);
  if (!parts) {
    ok = ctx.fail("needs the object that holds the log's pieces");
  } else {
    bool underFirst = false;
    // Climbs from the container towards the root and accepts it if the first child is met on the
    // way, the container itself included. A log without children never enters the loop and fails.
    for (const GameObject* o = parts; o && first; o = o->parent()) underFirst = underFirst || o == first;
    if (!underFirst)
      ok = ctx.fail("'" + parts->name() +
                    "' must be the log's first child or lie beneath it (the break removes the rest)");
    // ExplodeTrunk adds a body to each piece, so a piece that already has one is refused here.
    for (std::size_t i = 0; i < parts->childCount(); ++i)
      if (parts->child(i)->getComponent<Rigidbody2D>())
        ok = ctx.fail("piece '" + parts->child(i)->name() + "' must not have a Rigidbody2D before the break");
  }
  ctx.field = saved;
  return ok;
}

// A fatal hit may have left the shared flag down, so a new log raises it for itself.
void Trunk_Behavior::start() { canRotate = true; }

void Trunk_Behavior::update() {
  if (canRotate) Rotate();
  if (explodeTrunkTrigger && canExplode) {
    // Lowered before the routine starts, so this log cannot begin a second break during the wait.
    canExplode = false;
    startRoutine(NextLevelCoroutine());
    explodeTrunkTrigger = false;
  }
}

// Both times start at 0, so the first call only draws a segment and the log does not turn in that
// frame. A 1 s segment at 0.25 s per frame gives four turning frames, then one that draws the
// next.
void Trunk_Behavior::Rotate() {
  if (thisRotationTime < actualRotationTime) {
    thisRotationTime += world().time().deltaTime;
    const float f = std::clamp(maxAcceleration, 0.0f, 1.0f);
    // Closes a fixed share of the remaining gap: from 0 towards 4 with a share of 0.5 the speed
    // runs 2, 3, 3.5. A share of 1 jumps to the target and 0 never changes speed. The speed
    // carries over between segments, so a new target causes no jump by itself.
    rotationSpeed += (targetRotationSpeed - rotationSpeed) * f;
    // Per frame, not per second: the turn follows the frame rate.
    transform().rotateAboutZ(rotationSpeed);
    return;
  }
  targetRotationSpeed = world().random().range(minRotationSpeed, maxRotationSpeed);
  actualRotationTime = world().random().range(minRotationTime, maxRotationTime);
  thisRotationTime = 0;
}

Routine Trunk_Behavior::NextLevelCoroutine() {
  explodeTrunkTrigger = false;
  Sounds_Manager::playNextLevelSound = true;
  Sounds_Manager::playTrunkExplodeSound = true;
  ExplodeTrunk();
  co_await WaitSeconds{1.0f};
  // Raised only after the wait, so the pieces have a second to fly before the new log is placed.
  Knife_Manager::setNextLevel = true;
  world().destroy(gameObject());
  canRotate = true;
}

void Trunk_Behavior::ExplodeTrunk() {
  canRotate = false;
  GameObject& log = gameObject();
  // Starts at 1 to spare the first child, which holds the pieces.
  for (std::size_t i = 1; i < log.childCount(); ++i) world().destroy(*log.child(i));
  GameObject* parts = trunkPartsContainer.get();
  // Without a container there is nothing to fling, but the routine still goes on to remove the log
  // and request the next level.
  if (!parts) return;
  // A piece's picture may be off until now: whole, the log's body covers it.
  for (std::size_t i = 0; i < parts->childCount(); ++i) {
    GameObject& piece = *parts->child(i);
    piece.addComponent<Rigidbody2D>();
    if (auto* picture = piece.getComponent<SpriteRenderer>()) picture->setEnabled(true);
  }
  for (std::size_t i = 0; i < parts->childCount(); ++i)
    if (auto* body = parts->child(i)->getComponent<Rigidbody2D>()) body->addForce(GetRandomForce(), ForceMode2D::Force);
}

// The sideways part is at least 50 either way and the upward part is always positive, so no piece
// drops straight down from the push. With a = 120, b = 200 and s = 0 the force is (-120, 200).
Vec2 Trunk_Behavior::GetRandomForce() {
  Random& random = world().random();
  const int a = random.range(50, 300);
  const int b = random.range(50, 300);
  const int s = random.range(0, 2);
  return Vec2(static_cast<float>(s == 0 ? -a : a), static_cast<float>(b));
}

}  // namespace tb
