#pragma once
// What the app's window depends on the platform for: whether there is a
// display at all, and pacing the frame after a present. The desktop variant
// is DisplayPlatform.cpp, the browser's DisplayPlatformWeb.cpp.

#include <cstdint>

namespace tb {

// True when a window can be opened (the desktop: an X11 or Wayland display
// is named; the browser: always, the page's canvas).
bool displayAvailable();

// Called right after a present, with the performance counter of the previous
// present (0 before the first), which it updates. The desktop holds a
// display that does not pace presents to 60 Hz; the browser paces the frame
// itself (one step per animation frame), so it only records the time.
void paceFrame(std::uint64_t& lastPresent);

}  // namespace tb
