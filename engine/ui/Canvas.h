#pragma once
// A screen-space canvas: its children are laid out in reference pixels and
// scaled so that the reference resolution fits the letterboxed screen.
// Canvases with a higher `sortingOrder` draw above, and take the pointer
// first; equal orders keep the order in which they were switched on.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tb
