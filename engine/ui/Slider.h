#pragma once
// A slider showing a value from 0 to 1: its fill element (`fillRect`, an
// object with a RectTransform) spans that fraction of its parent's width.
// The value stays in range whatever is written to it.

#include "engine/core/Component.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Slider : public Component {
 public:
  ObjectRef fillRect;

  float value() const { return value_; }
  void setValue(float v);
  void SetValue(float v) { setValue(v); }

  void onEnable() override;
  void describe(Value& entry) const override;

 private:
  TB_REFLECTED(Slider);
  void showFill();
  float value_ = 0;
};

}  // namespace tb
