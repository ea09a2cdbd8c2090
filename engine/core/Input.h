#pragma once
// What the player did in this frame. The platform (window or script) fills it
// before the frame; "went down" flags are cleared after it.

#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"

namespace tb {

enum class Orientation { Portrait, LandscapeLeft };
inline std::span<const char* const> enumNames(Orientation*) {
  static constexpr const char* names[] = {"portrait", "landscape-left"};
  return names;
}

struct Input {
  // Primary pointer (mouse or first touch), in window pixels from the top-left.
  bool pointerDown = false;  // went down in this frame
  bool pointerUp = false;    // went up in this frame
  bool pointerHeld = false;
  Vec2 pointerPosition{0, 0};

  bool backDown = false;    // Escape or the Android back key went down
  bool deleteDown = false;  // Delete went down

  // The UI element selected by the last pointer down (empty when none). The UI
  // module writes it in the UI step, before any per-frame hook; game code only
  // reads it.
  Handle selected;
  // The last pointer down landed on a UI element (it selected one): game code
  // skips a tap for which this is true, so that a button press is not also a
  // throw. Stays true after the release, until a press elsewhere.
  bool pointerOverUi() const { return selected.isSet(); }

  // Focus changes in this frame, in order: true = gained, false = lost.
  std::vector<bool> focusChanges;
  // Buttons that a script clicks by path this frame. The module that owns a
  // path erases it (an open full-screen ad takes them all); what is left at
  // the end of the frame is logged as an error.
  std::vector<std::string> scriptClicks;

  bool quitRequested = false;

  void endFrame() {
    pointerDown = pointerUp = false;
    backDown = deleteDown = false;
    focusChanges.clear();
    scriptClicks.clear();
  }
};

struct Screen {
  int width = 540;  // window pixels
  int height = 960;
  Orientation orientation = Orientation::Portrait;
};

}  // namespace tb
