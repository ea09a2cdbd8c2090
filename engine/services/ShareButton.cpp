#include "engine/services/ShareButton.h"

#include <ctime>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/services/Launcher.h"

namespace tb {

namespace {
constexpr const char* sharePath = "Share/Open";
constexpr const char* closePath = "Share/Close";

// "screenshot-20261223-100000-1.png", from the device clock (simulated when headless).
std::string screenshotName(World& world, int number) {
  const std::time_t t = std::chrono::system_clock::to_time_t(world.clock().now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  return std::string("screenshot-") + stamp + "-" + std::to_string(number) + ".png";
}
}  // namespace

bool ShareButton::takeScreenshot(World& world) {
  hide();
  if (dataDir_.empty()) {
    Log::error("screenshot: no data folder to keep it in");
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // Absolute, so that the path handed to the viewer never reads as an option.
  const fs::path dir = fs::absolute(fs::path(dataDir_) / "screenshots", ec);
  if (ec || (fs::create_directories(dir, ec), ec)) {
    Log::error("screenshot: cannot make the folder " + (dir.empty() ? dataDir_ : dir.string()));
    return false;
  }
  const std::string file = (dir / screenshotName(world, ++taken_)).string();
  if (!world.captureScreen(file)) return false;
  last_ = file;
  Log::info("screenshot: " + file);
  return true;
}

void ShareButton::open() {
  // Callers may ask before any screenshot exists (a game over reached from
  // the pause menu, without the fatal hit that takes one): nothing to offer.
  if (last_.empty()) {
    Log::info("share: no screenshot yet, no share button");
    return;
  }
  if (!shown_) changed_ = true;
  shown_ = true;
}

void ShareButton::hide() {
  if (shown_) changed_ = true;
  shown_ = false;
  pressed_ = -1;
}

OverlayButton ShareButton::button(bool share) {
  // The top-left corner: the games show their banner at the bottom, and a
  // game-over screen keeps its panel and mascot off the top edge.
  const float w = 120, h = 60, margin = 16;
  const float y = margin;
  return share ? OverlayButton{sharePath, "Share", margin, y, w, h, true}
               : OverlayButton{closePath, "Close", margin + w + margin, y, w, h, true};
}

void ShareButton::uiEvents(World& world, Launcher* launcher) {
  if (!shown_) return;
  Input& in = world.input();
  int clicked = -1;
  if (std::erase(in.scriptClicks, std::string(closePath))) clicked = 1;
  if (std::erase(in.scriptClicks, std::string(sharePath))) clicked = 0;
  auto hit = [&](Vec2 p) {
    for (int i = 0; i < 2; ++i)
      if (button(i == 0).contains(p.x, p.y)) return i;
    return -1;
  };
  if (in.pointerDown) {
    pressed_ = hit(in.pointerPosition);
    if (pressed_ >= 0) in.pointerDown = false;  // the press is the button's, not the game's
  }
  if (in.pointerUp && pressed_ >= 0) {
    if (hit(in.pointerPosition) == pressed_) clicked = pressed_;
    pressed_ = -1;
    in.pointerUp = false;
  }
  if (clicked < 0) return;
  if (clicked == 0) {
    Log::info("share: " + last_);
    if (launcher) launcher->start({"xdg-open", last_});
  }
  hide();
}

void ShareButton::fillOverlays(const World& /*world*/, Overlays& out) {
  changed_ = false;
  if (!shown_) return;
  OverlayScreen s;
  s.backdrop = false;  // the game stays visible around the share buttons
  s.name = "the share buttons";
  s.buttons.push_back(button(true));
  s.buttons.push_back(button(false));
  out.screens.push_back(std::move(s));
}

}  // namespace tb
