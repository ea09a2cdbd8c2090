/*
 * Lets a released piece fly for 0.2 s before it turns solid; the delayed call finds MoveToMixer by
 * the name registered here.
 */
#include "game/juice/FruitCutted.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace tb {

TB_COMPONENT(FruitCutted) { r.op("MoveToMixer", &FruitCutted::MoveToMixer); }

void FruitCutted::start() { invoke("MoveToMixer", 0.2f); }

void FruitCutted::MoveToMixer() {
  gameObject().setLayer(mixerLayer);
  if (auto* body = getComponent<Rigidbody2D>()) body->drag = 0;
  if (auto* collider = getComponent<Collider2D>()) collider->isTrigger = false;
}

}  // namespace tb
