#pragma once
// A picture (or, without one, a plain rectangle) filling its element's rect,
// tinted by `color`. It catches the pointer when `raycastTarget` is on.

#include "engine/core/Component.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class Image : public Component {
 public:
  SpriteAsset sprite;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // The element's size := the picture's own size (reference pixels).
  void SetNativeSize();
  void describe(Value& entry) const override;
};

}  // namespace tb
