/*
 * Keeps the slider's value between 0 and 1 and shows it by moving the fill element's anchors.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace tb {

void Slider::setValue(float v) {
  // NaN is caught first because clamp would let it through.
  value_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  showFill();
}

void Slider::onEnable() { setValue(value_); }  // scene data may hold any number

void Slider::showFill() {
  GameObject* fill = fillRect.get();
  if (auto* rt = fill ? fill->getComponent<RectTransform>() : nullptr) {
    // Only the horizontal anchors change: a value of 0.25 spans the parent's left quarter.
    rt->anchorMin.x = 0;
    rt->anchorMax.x = value_;
  }
}

void Slider::describe(Value& entry) const { entry.set("value", value_); }

TB_COMPONENT(Slider) {
  r.field("value", &Slider::value_).field("fillRect", &Slider::fillRect).op("SetValue", &Slider::SetValue);
}

}  // namespace tb
