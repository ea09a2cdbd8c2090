#pragma once
// Screenshots and the share button shown for the latest one. A screenshot is
// a PNG of the current frame in <data-dir>/screenshots/. The share button
// ("Share/Open", with "Share/Close" beside it) floats above the game without
// covering it: only a press on one of its buttons is taken from the UI below.
// "Share" opens the picture in the desktop's image viewer (by argument
// vector) when the app may launch programs; either button hides it, as do a
// newer screenshot and a scene change.

#include <string>

#include "engine/core/Overlays.h"

namespace tb {

class Launcher;
class World;

class ShareButton {
 public:
  void setDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::string& dataDir() const { return dataDir_; }

  // Returns false (having logged why) when no picture was written.
  bool takeScreenshot(World& world);
  // Shows the button when there is a screenshot to share; without one it
  // does nothing (an info line, not an error).
  void open();
  void hide();
  bool shown() const { return shown_; }
  const std::string& lastScreenshot() const { return last_; }

  void uiEvents(World& world, Launcher* launcher);
  bool overlaysChanged() const { return changed_; }
  void fillOverlays(const World& world, Overlays& out);

 private:
  static OverlayButton button(bool share);
  std::string dataDir_;
  std::string last_;  // absolute path of the latest screenshot
  int taken_ = 0;
  bool shown_ = false;
  bool changed_ = false;
  int pressed_ = -1;  // 0 share, 1 close
};

}  // namespace tb
