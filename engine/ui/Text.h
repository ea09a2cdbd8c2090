#pragma once
// A text in its element's rect: `font` names an entry of
// assets/fonts/fonts.json ("default", "bold"), `fontSize` is in reference
// pixels. It is rendered again only when its content, font or drawn size
// changes; a colour change only tints it.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/gfx/RenderTarget.h"

namespace tb {

inline std::span<const char* const> enumNames(TextAlign*) {
  static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return names;
}

// Whether a text reads `value`: counters and labels are a few characters
// long, and a plain loop tells them apart without a call to compare.
inline bool readsAs(const std::string& text, std::string_view value) {
  if (text.size() != value.size()) return false;
  const char* a = text.data();
  for (std::size_t i = 0; i < value.size(); ++i)
    if (a[i] != value[i]) return false;
  return true;
}

class Text : public Component {
 public:
  std::string text;
  std::string font = "default";
  int fontSize = 40;
  Color color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool wrap = true;
  bool raycastTarget = false;

  void describe(Value& entry) const override;
};

}  // namespace tb
