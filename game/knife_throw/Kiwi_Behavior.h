#pragma once
// A bonus fruit: the first knife through its trigger cuts it. One coin is
// added, the fruit sound requested, the whole fruit hidden and its two halves
// released to fall away with a push to either side; timeBeforeDestroy seconds
// of game time later the halves and the fruit are removed. The knife flies on.
//
// The halves' bodies start switched off in the template, because a body under
// the turning log would not turn with it; the cut switches them on.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Kiwi_Behavior : public Component {
 public:
  ObjectRef kiwiHalfOne, kiwiHalfTwo;
  float sideForce = 0;  // mean sideways force on each half
  float upForce = 0;    // least upward force on each half
  float timeBeforeDestroy = 0;

  void update() override;
  // Released halves go with the fruit, also when the log's break or the game
  // over removes the fruit before its countdown ends.
  void onDestroy() override;
  void onTriggerEnter(const Contact& contact) override;
  bool validate(LoadContext& ctx) const override;

 private:
  void ExplodeKiwi();
  Vec2 GetRandomForce(bool right);

  float thisTime = 0;
  bool exploding = false;
  bool hit = false;
};

}  // namespace tb
