#pragma once
// The immediate-mode debug GUI: components call button() from onGui(); a
// button reports a click on the frame the pointer goes up inside it after
// going down inside it. Rectangles are window pixels, origin top-left. The
// renderer draws this frame's buttons above the game.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace tb {

struct DebugButton {
  float x, y, width, height;
  std::string label;
};

class DebugGui {
 public:
  bool button(float x, float y, float width, float height, std::string_view label);

  const std::vector<DebugButton>& buttons() const { return buttons_; }
  // Called by the frame around the GUI pass.
  void begin(const Input& input);

 private:
  const Input* input_ = nullptr;
  Vec2 pressPosition_{-1, -1};
  std::vector<DebugButton> buttons_;
};

}  // namespace tb
