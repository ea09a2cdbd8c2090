#pragma once
// A vertical scroll view: shows its `content` (a descendant) through its own
// rectangle, clipped. `verticalNormalizedPosition` 1 shows the content's top,
// 0 its bottom; values outside are held at the ends. Dragging the pointer
// over the view scrolls it.

#include "engine/core/Component.h"
#include "engine/core/Refs.h"

namespace tb {

class ScrollView : public Component {
 public:
  ObjectRef content;
  float verticalNormalizedPosition = 1;
};

}  // namespace tb
