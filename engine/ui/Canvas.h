#pragma once
// A screen-space canvas: its children are laid out in reference pixels and
// scaled so that the reference resolution fits the letterboxed screen.
// Canvases with a higher `sortingOrder` draw above, and take the pointer
// first; equal orders keep the order in which they were switched on.
//
// A world-space canvas (`worldSpace`) is a rectangle of referenceResolution
// reference pixels centred on its object's world position as the main camera
// sees it (shake included), at the scene's scale of 100 reference pixels to
// a world unit: a label above a sprite, a counter beside an icon. It draws
// with the other canvases, above the scene.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  bool worldSpace = false;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tb
