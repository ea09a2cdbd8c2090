#pragma once
// The log, target of the knife-throw game. It turns about its z axis in
// segments: for a random time it eases toward a random target speed (degrees
// per frame), then draws again. Knives that stick become its children and turn
// with it. On explodeTrunkTrigger it breaks once: its knives vanish, the
// pieces under trunkPartsContainer get bodies (and their pictures, which may
// be off while the whole log covers them, are switched on) and are flung
// away, and a second later the log is removed and the next level requested.
//
// Template layout: the log itself is tagged "Trunk"; its first child survives
// the break (trunkPartsContainer is that child or lies beneath it), every
// later child is removed at the break; the pieces have no body before it.

#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Trunk_Behavior : public Component {
 public:
  // The log turns only while raised: raised when a log starts and after a
  // break, lowered by a fatal hit and at the break.
  static bool canRotate;
  // Trigger flag: start the break of the current log.
  static bool explodeTrunkTrigger;

  float minRotationSpeed = 0, maxRotationSpeed = 0;  // degrees per frame
  float minRotationTime = 0, maxRotationTime = 0;    // seconds of game time
  float maxAcceleration = 0;                         // easing per frame, clamped to [0, 1]
  ObjectRef trunkPartsContainer;

  void start() override;
  void update() override;
  bool validate(LoadContext& ctx) const override;

 private:
  void Rotate();
  void ExplodeTrunk();
  Vec2 GetRandomForce();
  Routine NextLevelCoroutine();

  float actualRotationTime = 0;
  float thisRotationTime = 0;
  float rotationSpeed = 0;
  float targetRotationSpeed = 0;
  bool canExplode = true;
};

}  // namespace tb
