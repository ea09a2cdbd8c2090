#pragma once
// What is drawn above everything: toasts, banner strips, a full-screen ad.
// The services fill it each frame; the renderer draws it as it stands. Window
// pixels, origin top-left.

#include <string>
#include <vector>

namespace tb {

struct OverlayButton {
  std::string path;  // what a script's "click PATH" names
  std::string label;
  float x = 0, y = 0, width = 0, height = 0;
  bool enabled = true;

  bool contains(float px, float py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

struct OverlayToast {
  std::string text;
};

struct OverlayBanner {
  bool top = false;                // else the bottom edge
  float width = 320, height = 50;  // window pixels; width 0 means the full width
  std::string label;
};

struct OverlayScreen {
  bool backdrop = true;             // covers the game (a full-screen ad); false: only its buttons are drawn
  std::string name = "an overlay";  // how a script's click that it stops names it
  std::string title;
  std::string body;  // a countdown, a notice
  std::vector<OverlayButton> buttons;
};

struct Overlays {
  std::vector<OverlayToast> toasts;
  std::vector<OverlayBanner> banners;
  std::vector<OverlayScreen> screens;  // above the game, the last on top

  // The topmost screen that takes a pointer at (px, py): one that covers the
  // game takes it anywhere, one drawn over the game only on its own buttons.
  const OverlayScreen* screenAt(float px, float py) const {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
      if (it->backdrop) return &*it;
      for (const OverlayButton& b : it->buttons)
        if (b.contains(px, py)) return &*it;
    }
    return nullptr;
  }
  // The topmost screen that covers the game, if any.
  const OverlayScreen* covering() const {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
      if (it->backdrop) return &*it;
    return nullptr;
  }
};

}  // namespace tb
