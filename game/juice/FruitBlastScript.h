#pragma once
// A fruit target of a cluster. It turns on its own hinge at a random whole
// speed within ±100 degrees per second, and the knife's touch cuts it: its
// four hidden children (0 the cut effect, 1 and 2 the pieces, 3 the label
// holder whose child 0 shows "+k") are switched on, pushed, turned upright
// and detached; k, the knife's cut count so far, is added to the score, and
// the level slider takes one step.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/HingeJoint2D.h"

namespace tb {

class GameManager;

class FruitBlastScript : public Component {
 public:
  JointMotor2D mot;  // working copy of the hinge's motor

  void start() override;
  void onTriggerEnter(const Contact& contact) override;
  bool validate(LoadContext& ctx) const override;

 private:
  friend void reflectFruitBlastScript(Reflect<FruitBlastScript>&);
  Ref<HingeJoint2D> hinge;
  Ref<GameManager> gm;
};

}  // namespace tb
