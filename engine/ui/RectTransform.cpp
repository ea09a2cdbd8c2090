/*
 * Computes an element's rectangle from its parent's, and reads and writes its position through the
 * transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"

namespace tb {

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()); }

void RectTransform::setAnchoredPosition(Vec2 p) {
  // The depth is read first so that moving the element in the plane keeps it.
  Vec3 lp = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, lp.z});
}

UiRect layoutRect(const UiRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 position,
                  Vec2 parentScale, Vec2 ownScale) {
  const float ax0 = parent.x0 + anchorMin.x * parent.width(), ax1 = parent.x0 + anchorMax.x * parent.width();
  const float ay0 = parent.y0 + anchorMin.y * parent.height(), ay1 = parent.y0 + anchorMax.y * parent.height();
  const float w = ((ax1 - ax0) + sizeDelta.x * parentScale.x) * ownScale.x;
  const float h = ((ay1 - ay0) + sizeDelta.y * parentScale.y) * ownScale.y;
  // The pivot point ignores `ownScale`, so scaling leaves it in place. In a parent 1000 wide, with
  // anchors and pivot at 0.5, size 100 and position 50, it lies at 550: the element spans 500 to
  // 600, or 450 to 650 at own scale 2.
  const float px = ax0 + (ax1 - ax0) * pivot.x + position.x * parentScale.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + position.y * parentScale.y;
  return {px - pivot.x * w, py - pivot.y * h, px + (1 - pivot.x) * w, py + (1 - pivot.y) * h};
}

}  // namespace tb

using tb::RectTransform;
TB_COMPONENT(RectTransform) {
  r.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("sizeDelta", &RectTransform::sizeDelta);
}
