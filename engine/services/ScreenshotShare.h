#pragma once
// The screenshot-and-share component: a scene object's way to the share
// button (ShareButton.h). Both operations take no arguments and return
// nothing; failures are logged.

#include "engine/core/Component.h"

namespace tb {

class ScreenshotShare : public Component {
 public:
  // A PNG of the current frame under <data-dir>/screenshots/.
  void TakeScreenshot();
  // The share button for the latest screenshot.
  void OpenShareButton();
};

}  // namespace tb
