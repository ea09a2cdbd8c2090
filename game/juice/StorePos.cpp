/*
 * Hands the layout of the scene's child objects to the FruitGenerator on the same object: at start
 * each child's local position becomes one entry of Pos, in child order.
 */
#include "game/juice/StorePos.h"

#include "engine/core/LoadContext.h"
#include "game/juice/FruitGenerator.h"

namespace tb {

TB_COMPONENT(StorePos) {}

void StorePos::start() {
  fg = getComponent<FruitGenerator>();
  FruitGenerator* g = fg.get();
  if (!g) return;
  const Transform& t = transform();
  // Sized first, so the indexed writes stay in range; older entries are dropped.
  g->Pos.assign(t.childCount(), Vec3(0));
  for (std::size_t i = 0; i < t.childCount(); ++i) g->Pos[i] = t.child(i)->localPosition();
}

bool StorePos::validate(LoadContext& ctx) const {
  if (getComponent<FruitGenerator>()) return true;
  const std::string saved = ctx.field;
  ctx.field = "StorePos";
  ctx.fail("needs a FruitGenerator on its own object");
  ctx.field = saved;
  return false;
}

}  // namespace tb
