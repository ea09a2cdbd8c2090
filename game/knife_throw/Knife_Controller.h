#pragma once
// One knife of the knife-throw game: it waits at the launch marker until a
// tap in state GAME throws it straight up; its first decisive solid contact
// either sticks it in the log ("Trunk": a point, the next knife) or, against
// a knife already stuck ("Knife"), ends the run. Either way the component
// then removes itself, so a knife acts on one throw and one contact only.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace tb {

class Knife_Controller : public Component {
 public:
  Ref<Rigidbody2D> thisRigidbody;
  float shootForce = 0;
  // Set by the knife supply when it adds the collider at spawn time.
  Ref<PolygonCollider2D> thisPolygonCollider;

  void update() override;
  void onCollisionEnter(const Contact& contact) override;

 private:
  void LaunchKnife();

  bool shot = false;
  bool soundPlayed = false;
  // Stuck in the log: from then on a knife contact is not fatal.
  bool cantTouchKnife = false;
};

}  // namespace tb
