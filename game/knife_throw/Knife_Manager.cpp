/*
 * Serves three static flags once per frame, in a fixed order: knife request, next level, reset. A
 * knife request either instantiates a knife or, once the level's count is used up, hands over to
 * Trunk_Behavior through explodeTrunkTrigger; the breaking log later raises setNextLevel, which
 * closes the loop. Starting a level raises spawnKnife after the knife branch has run, so a level's
 * first knife arrives one update after its log.
 */
#include "game/knife_throw/Knife_Manager.h"

#include "engine/core/World.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/knife_throw/Knife_Controller.h"
#include "game/knife_throw/Trunk_Behavior.h"

namespace tb {

bool Knife_Manager::spawnKnife = false;
bool Knife_Manager::setNextLevel = false;
bool Knife_Manager::resetTrigger = false;
int Knife_Manager::knivesSpawned = 0;
int Knife_Manager::level = 0;

// The supply steps after the rest of the game, so the log meets the break
// asked for by a level's last stick in the frame after it: the stick's
// contact and the break, each a frame's heavy work, fall in frames of their
// own.
TB_COMPONENT(Knife_Manager) {
  r.updateOrder(1)
      .field("knivesPerLevel", &Knife_Manager::knivesPerLevel)
      .field("knifePrefab", &Knife_Manager::knifePrefab)
      .field("knifeInitialPos", &Knife_Manager::knifeInitialPos)
      .field("trunkPrefabs", &Knife_Manager::trunkPrefabs)
      .field("trunkSpawnPos", &Knife_Manager::trunkSpawnPos)
      .classWide("spawnKnife", &Knife_Manager::spawnKnife)
      .classWide("setNextLevel", &Knife_Manager::setNextLevel)
      .classWide("resetTrigger", &Knife_Manager::resetTrigger)
      .classWide("knivesSpawned", &Knife_Manager::knivesSpawned)
      .classWide("level", &Knife_Manager::level);
}

// Keeps going after a failure, so one load can report several problems, and puts ctx.field back at
// the end because the helper below overwrites it.
bool Knife_Manager::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  auto fail = [&](const char* field, const std::string& what) {
    ctx.field = std::string("Knife_Manager.") + field;
    ok = ctx.fail(what);
  };
  if (!knifeInitialPos) fail("knifeInitialPos", "needs the marker where knives are placed");
  if (!trunkSpawnPos) fail("trunkSpawnPos", "needs the marker where logs are placed");
  if (const GameObject* knife = knifePrefab.get()) {
    if (!knife->compareTag("Knife")) fail("knifePrefab", "the knife must be tagged \"Knife\"");
    const auto* controller = knife->getComponent<Knife_Controller>();
    // The else-if chain keeps thisRigidbody from being read through a missing controller.
    if (!controller)
      fail("knifePrefab", "the knife needs a Knife_Controller");
    else if (!controller->thisRigidbody)
      fail("knifePrefab", "the knife's Knife_Controller.thisRigidbody must name its Rigidbody2D");
  } else {
    fail("knifePrefab", "needs the knife template");
  }
  if (trunkPrefabs.empty()) fail("trunkPrefabs", "needs at least one log template");
  for (std::size_t i = 0; i < trunkPrefabs.size(); ++i) {
    const GameObject* log = trunkPrefabs[i].get();
    if (!log || !log->getComponent<Trunk_Behavior>())
      fail("trunkPrefabs", "entry " + std::to_string(i) + " must be a log template with a Trunk_Behavior");
  }
  ctx.field = saved;
  return ok;
}

// Static, so it needs no instance; for the same reason it leaves the handed-out knives alone,
// which ResetLevel removes.
void Knife_Manager::ResetLevel1() {
  level = 0;
  knivesSpawned = 0;
}

void Knife_Manager::update() {
  // Most frames raise no flag.
  if (spawnKnife || setNextLevel || resetTrigger) onFlags();
}

void Knife_Manager::onFlags() {
  // With knivesPerLevel at 3, three requests take knivesSpawned from 0 to 3; the fourth finds 3 <
  // 3 false and asks for the break instead.
  if (spawnKnife && knivesSpawned < knivesPerLevel) {
    SpawnKnife();
    spawnKnife = false;
  } else if (spawnKnife) {
    Trunk_Behavior::explodeTrunkTrigger = true;
    spawnKnife = false;
  }
  if (setNextLevel) {
    SetNextLevel();
    setNextLevel = false;
  }
  // Runs last, so when a next level and a reset are raised in the same frame both counters still
  // end at 0.
  if (resetTrigger) {
    ResetLevel();
    resetTrigger = false;
  }
}

// Counts a knife only once it exists: a missing marker or a failed instantiate leaves
// knivesSpawned unchanged, although onFlags lowers the request either way.
void Knife_Manager::SpawnKnife() {
  const GameObject* marker = knifeInitialPos.get();
  if (!marker) return;
  Vec3 p = marker->transform().position();
  p.z = 0;
  GameObject* knife = instantiate(knifePrefab, p, &gameObject());
  if (!knife) return;
  auto* collider = knife->addComponent<PolygonCollider2D>();
  if (auto* controller = knife->getComponent<Knife_Controller>()) controller->thisPolygonCollider = collider;
  ++knivesSpawned;
}

// SpawnTrunk has to read level before it goes up: at 0 it takes entry 0, and only then does level
// become 1. With the increment first, the opening log would already be a random one.
void Knife_Manager::SetNextLevel() {
  knivesSpawned = 0;
  SpawnTrunk();
  spawnKnife = true;
  ++level;
}

void Knife_Manager::SpawnTrunk() {
  const GameObject* marker = trunkSpawnPos.get();
  if (!marker || trunkPrefabs.empty()) return;
  Vec3 p = marker->transform().position();
  p.z = 0;
  const int count = static_cast<int>(trunkPrefabs.size());
  // The count test keeps the draw from being asked for an empty span. With four templates, a later
  // level gets k from 1 to 3.
  const int k = (level == 0 || count < 2) ? 0 : world().random().range(1, count);
  instantiate(trunkPrefabs[static_cast<std::size_t>(k)], p);
}

void Knife_Manager::ResetLevel() {
  level = 0;
  knivesSpawned = 0;
  // childCount is read again on each pass, so the loop relies on destroy leaving the child list as
  // it is until the loop ends.
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) world().destroy(*gameObject().child(i));
}

}  // namespace tb
