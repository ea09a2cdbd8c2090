#pragma once
// A text in its element's rect: `font` names an entry of
// assets/fonts/fonts.json ("default", "bold"), `fontSize` is in reference
// pixels. It is rendered again only when its content, font or drawn size
// changes; a colour change only tints it.

#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/RenderTarget.h"

namespace tb {

inline std::span<const char* const> enumNames(TextAlign*) {
  static const char* const names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                      "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  return names;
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
