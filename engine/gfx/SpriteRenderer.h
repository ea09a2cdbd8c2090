#pragma once
// Draws a picture with its object's whole transform: position, scale and
// rotation, where a turn about x or y squashes the picture as the turn would
// project. Sorted by `sortingLayer`, then `sortingOrder`, then by when it was
// switched on. The picture's centre is the object's position.

#include "engine/core/Component.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class SpriteRenderer : public Component {
 public:
  SpriteAsset sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  int sortingLayer = 0;
  int sortingOrder = 0;

  void onEnable() override;
  void onDisable() override;
  void describe(Value& entry) const override;
  bool defaultOutline(std::vector<Vec2>& outline) const override;
};

}  // namespace tb
