/*
 * Keeps a hinge motor changing speed through a self-renewing timer: awake connects the children
 * and makes the first roll, and each RanAng call ends by scheduling another through Invokes.
 */
#include "game/motion/RandomRotation.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"

namespace tb {

TB_COMPONENT(RandomRotation) {
  r.field("mot", &RandomRotation::mot)
      .field("RotSpeed", &RandomRotation::RotSpeed)
      .op("RanAng", &RandomRotation::RanAng)
      .op("Invokes", &RandomRotation::Invokes);
}

void RandomRotation::awake() {
  auto* body = getComponent<Rigidbody2D>();
  for (std::size_t i = 0; i < transform().childCount(); ++i)
    if (auto* joint = transform().child(i)->gameObject().getComponent<Joint2D>()) joint->setConnectedBody(body);
  RanAng();
}

void RandomRotation::RanAng() {
  hinge = getComponent<HingeJoint2D>();
  // Takes the whole motor from the hinge, so that writing it back below changes the speed and
  // leaves its other settings as they were.
  if (hinge) mot = hinge->motor;
  mot.motorSpeed = static_cast<float>(world().random().range(300, -300));
  // Swaps a slow draw for a listed speed: 150 is kept, while 40 and exactly 100 are replaced. With
  // an empty list the slow draw stands.
  if (!(mot.motorSpeed > 100 || mot.motorSpeed < -100) && !RotSpeed.empty())
    mot.motorSpeed = RotSpeed[static_cast<std::size_t>(world().random().range(0, static_cast<int>(RotSpeed.size())))];
  if (hinge) hinge->motor = mot;
  Invokes();
}

void RandomRotation::Invokes() { invoke(&RandomRotation::RanAng, world().random().range(2.2f, 7.2f)); }

bool RandomRotation::validate(LoadContext& ctx) const {
  bool ok = true;
  std::string saved = ctx.field;
  if (RotSpeed.empty()) {
    ctx.field = "RandomRotation.RotSpeed";
    ok = ctx.fail("needs at least one speed");
  }
  ctx.field = "RandomRotation";
  if (!getComponent<HingeJoint2D>()) ok = ctx.fail("needs a HingeJoint2D on its own object");
  for (std::size_t i = 0; i < transform().childCount(); ++i)
    if (!transform().child(i)->gameObject().getComponent<Joint2D>())
      ok = ctx.fail("child '" + transform().child(i)->gameObject().name() + "' needs a 2D joint");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
