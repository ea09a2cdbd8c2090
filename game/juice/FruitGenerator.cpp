/*
 * Rewrites the children's local positions in every update, up to the shorter of both lists.
 */
#include "game/juice/FruitGenerator.h"

namespace tb {

TB_COMPONENT(FruitGenerator) { r.field("Pos", &FruitGenerator::Pos); }

void FruitGenerator::update() {
  Transform& t = transform();
  for (std::size_t i = 0; i < Pos.size() && i < t.childCount(); ++i) t.child(i)->setLocalPosition(Pos[i]);
}

}  // namespace tb
