#pragma once
// Supplies the knife-throw game's objects and counts its levels: a log at
// the start of every level, the level's knives one at a time (each a child of
// this object until it sticks), the log's break once the last knife has
// stuck, and a clean slate on reset. It acts only in its per-frame step, on
// the trigger flags other components raise.

#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Knife_Manager : public Component {
 public:
  // Trigger flags: hand out the next knife (or break the log when the level's
  // knives are used up); begin the next level; reset counters and knives.
  static bool spawnKnife;
  static bool setNextLevel;
  static bool resetTrigger;
  static int knivesSpawned;
  static int level;

  int knivesPerLevel = 0;
  ObjectRef knifePrefab;
  ObjectRef knifeInitialPos;
  // Entry 0 is the log of level 0; later levels draw from entries 1 and up
  // (with a single entry, every level uses it).
  std::vector<ObjectRef> trunkPrefabs;
  ObjectRef trunkSpawnPos;

  // Both counters back to 0 at once.
  static void ResetLevel1();

  void update() override;
  bool validate(LoadContext& ctx) const override;

 private:
  // update() when a flag is raised: out of its every-frame path.
  [[gnu::noinline]] void onFlags();
  void SpawnKnife();
  void SetNextLevel();
  void SpawnTrunk();
  void ResetLevel();
};

}  // namespace tb
