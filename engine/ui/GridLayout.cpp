/*
 * Works out a grid's column count and keeps the grid known to the UI module while it is enabled.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/ui/UiModule.h"

namespace tb {

int GridLayout::columnsFor(float width) const {
  if (columns > 0) return columns;
  float step = cellSize.x + spacing.x;
  // The last column needs no spacing after it, so one is added to the width: 640 wide with cells
  // of 200 and spacing 20 gives 660 / 220 = 3.
  return step > 0 ? std::max(1, int(std::floor((width - padding.x + spacing.x) / step))) : 1;
}

void GridLayout::onEnable() {
  if (auto* ui = world().findModule<UiModule>()) ui->add(*this);
}

void GridLayout::onDisable() {
  if (auto* ui = world().findModule<UiModule>()) ui->remove(*this);
}

}  // namespace tb

using tb::GridLayout;
TB_COMPONENT(GridLayout) {
  r.field("cellSize", &GridLayout::cellSize)
      .field("spacing", &GridLayout::spacing)
      .field("padding", &GridLayout::padding)
      .field("columns", &GridLayout::columns)
      .field("fitHeight", &GridLayout::fitHeight);
}
