/*
 * Records the buttons asked for during a GUI pass and answers each at once from the pointer state
 * that begin() took.
 */
#include "engine/core/DebugGui.h"

namespace tb {

void DebugGui::begin(const Input& input) {
  input_ = &input;
  buttons_.clear();
  // Kept across frames, since the release usually comes in a later one.
  if (input.pointerDown) pressPosition_ = input.pointerPosition;
}

bool DebugGui::button(float x, float y, float width, float height, std::string_view label) {
  buttons_.push_back({x, y, width, height, std::string(label)});
  if (!input_ || !input_->pointerUp) return false;
  // The right and bottom edges are outside, so touching buttons never both claim a point.
  auto inside = [&](Vec2 p) { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; };
  return inside(pressPosition_) && inside(input_->pointerPosition);
}

}  // namespace tb
