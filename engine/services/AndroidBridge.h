#pragma once
// A stand-in for the Android bridge, with what the ad wrappers' toast needs:
// the current activity, running work on the UI thread, and toasts.
//
//   if (auto activity = android::currentActivity())
//     activity->runOnUiThread([a = *activity, text] { android::Toast::makeText(a, text, 0).show(); });
//
// There is no Android here: the activity exists while the app runs (the app
// sets it) and is absent in a bare test; the UI thread is the main thread, so
// runOnUiThread queues the work for FrameStep::PlatformEvents of the next frame. A toast is drawn
// above everything for its duration, one after another like Android's, and
// each shown text is recorded for the state dump's "toasts".

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Overlays.h"

namespace tb {
class Value;
class World;
}  // namespace tb

namespace tb::android {

class Activity {
 public:
  // Thread-safe. The work runs in a later frame: work that touches a component
  // is wrapped with that component's guard() (Component.h), so that it does
  // nothing once the component is gone.
  void runOnUiThread(std::function<void()> work) const;
};

std::optional<Activity> currentActivity();

class Toast {
 public:
  static constexpr int LENGTH_SHORT = 0;  // about 2 s
  static constexpr int LENGTH_LONG = 1;   // about 3.5 s
  static Toast makeText(const Activity& context, std::string text, int duration);
  void show() const;

 private:
  std::string text_;
  int duration_ = LENGTH_SHORT;
};

// The bridge's state, owned by the services module.
class AndroidBridge {
 public:
  void setActivityPresent(bool present) { activity_ = present; }
  bool activityPresent() const { return activity_; }

  void showToast(std::string text, float seconds);
  void update(const World& world);  // expires the shown toast
  bool overlaysChanged() const { return changed_; }
  void fillOverlays(Overlays& out);
  void dump(Value& root) const;
  const std::vector<std::string>& shownToasts() const { return shown_; }

 private:
  struct Queued {
    std::string text;
    float seconds;
  };
  bool activity_ = false;
  std::deque<Queued> queue_;  // front: on screen since frontSince_
  double frontSince_ = -1;
  bool changed_ = false;
  std::vector<std::string> shown_;
};

}  // namespace tb::android
