/*
 * Spins a hanging fruit and, at the knife's first touch, turns it into loose parts and points.
 * start() fetches the hinge and the GameManager that the contact handler needs later.
 * onTriggerEnter() raises the knife's own cut count, writes it into the label, passes it on to the
 * score and slider, and then releases the four children. validate() checks the tag, joint and
 * child layout that the handler relies on by index.
 */
#include "game/juice/FruitBlastScript.h"

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "game/juice/GameManager.h"
#include "game/juice/KnifeScript.h"

namespace tb {

void reflectFruitBlastScript(Reflect<FruitBlastScript>& r) { r.field("mot", &FruitBlastScript::mot); }

TB_COMPONENT(FruitBlastScript) { reflectFruitBlastScript(r); }

void FruitBlastScript::start() {
  hinge = getComponent<HingeJoint2D>();
  // mot is a copy, so the new speed reaches the joint only when the whole motor is written back
  // below.
  if (hinge) mot = hinge->motor;
  mot.motorSpeed = static_cast<float>(world().random().range(100, -100));
  if (hinge) hinge->motor = mot;
  gm = world().findObjectOfType<GameManager>();
}

void FruitBlastScript::onTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "Knife") return;
  GameObject* other = world().object(contact.otherObject);
  auto* knife = other ? other->getComponent<KnifeScript>() : nullptr;
  if (!knife || transform().childCount() < 4) return;  // already cut: its children are gone
  knife->FruitsDes = knife->FruitsDes + 1;
  const int k = knife->FruitsDes;

  // The pointers are gathered before anything is detached, because detaching shifts the child
  // indices.
  std::array<GameObject*, 4> child{};
  for (std::size_t i = 0; i < child.size(); ++i) child[i] = &transform().child(i)->gameObject();
  if (child[3]->childCount() > 0)
    if (auto* label = child[3]->child(0)->getComponent<Text>()) {
      label->text.assign(1, '+');
      label->text += std::to_string(k);
    }
  if (GameManager* g = gm.get()) {
    // Each further cut of one flight is worth more: three cuts add 1 + 2 + 3 = 6 points.
    g->ScoreCount = g->ScoreCount + k;
    g->ScoreSet();
    g->SliderSet();
  }
  for (GameObject* c : child) c->setActive(true);
  // Only the effect and the label get a time limit here; the two pieces stay, for the mixer to
  // destroy.
  world().destroy(*child[0], 2.0f);
  world().destroy(*child[3], 2.0f);
  auto* left = child[1]->getComponent<Rigidbody2D>();
  auto* right = child[2]->getComponent<Rigidbody2D>();
  if (left) left->addForce({0, 200});
  if (right) right->addForce({0, 200});
  if (left) left->addForce({500, 0});
  if (right) right->addForce({-500, 0});
  if (left) left->addTorque(static_cast<float>(world().random().range(-500, 500)));
  if (right) right->addTorque(static_cast<float>(world().random().range(-500, 500)));
  for (GameObject* c : child) c->transform().setRotation(Quat(1, 0, 0, 0));
  // With the children gone, childCount() is below 4, and the check at the top turns away a later
  // contact.
  for (std::size_t i = child.size(); i-- > 0;) child[i]->transform().setParent(nullptr, true);
}

bool FruitBlastScript::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  ctx.field = "FruitBlastScript";
  const Transform& t = transform();
  // KnifeScript looks for the same tag to play the target's sound and disable its collider.
  if (!gameObject().compareTag("Fruits")) ok = ctx.fail("a fruit target must be tagged \"Fruits\"");
  if (!getComponent<HingeJoint2D>()) ok = ctx.fail("needs a HingeJoint2D on its own object");
  if (t.childCount() != 4) {
    ok = ctx.fail("needs exactly four children (cut effect, two pieces, label holder), has " +
                  std::to_string(t.childCount()));
  } else {
    for (std::size_t i : {1u, 2u})
      if (!t.child(i)->gameObject().getComponent<Rigidbody2D>() || t.child(i)->childCount() == 0)
        ok = ctx.fail("child " + std::to_string(i) + " (a piece) needs a Rigidbody2D and a splash as its child 0");
    const Transform& label = *t.child(3);
    if (label.childCount() == 0 || !label.child(0)->gameObject().getComponent<Text>())
      ok = ctx.fail("child 3 (the label holder) needs a child 0 with a Text");
  }
  ctx.field = saved;
  return ok;
}

}  // namespace tb
