#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeInfo.h"

namespace tb {

int GridLayout::columnsFor(float width) const {
  if (columns > 0) return columns;
  float step = cellSize.x + spacing.x;
  return step > 0 ? std::max(1, int(std::floor((width - padding.x + spacing.x) / step))) : 1;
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
