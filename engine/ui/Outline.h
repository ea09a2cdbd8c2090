#pragma once
// Outlines the image or text on its object: the graphic drawn four times in
// `effectColor`, offset by ±`effectDistance` reference pixels, under itself.
// Switched on and off as a component.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class Outline : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{4, 4};

  void SetOn(bool on) { setEnabled(on); }
};

}  // namespace tb
