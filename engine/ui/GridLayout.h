#pragma once
// Places its active children in a grid of `cellSize` cells from its top-left
// corner, row by row: `columns` per row (0: as many as fit the width).
// With `fitHeight` its own height follows the rows (for a scroll view's content).

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class GridLayout : public Component {
 public:
  Vec2 cellSize{200, 200};
  Vec2 spacing{0, 0};
  Vec2 padding{0, 0};  // left, top
  int columns = 0;
  bool fitHeight = false;

  int columnsFor(float width) const;

  // Known to the UI while active, which reaches it even where the pointer
  // cannot (see UiModule::layout).
  void onEnable() override;
  void onDisable() override;
};

}  // namespace tb
