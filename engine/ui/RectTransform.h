#pragma once
// A UI element's rectangle within its parent's, in reference pixels with y up:
// anchors are fractions of the parent's rectangle (0,0 bottom-left), the pivot
// a fraction of the element's own. The element's position relative to its
// anchors is its transform's local position (x, y), so that moving or
// animating the object moves the element; its transform's scale scales it
// about the pivot. An object under a canvas without a RectTransform fills its
// parent.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};  // the size where the anchors meet, else added to the anchors' span

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
};

// A rectangle in reference pixels, y up.
struct UiRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
};

// The rectangle of an element in its parent's rectangle; `scale` multiplies
// the element's size and offset (the parent's accumulated scale times its own).
UiRect layoutRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 position,
                  Vec2 parentScale, Vec2 ownScale);

}  // namespace tb
