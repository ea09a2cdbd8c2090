/*
 * Queues toasts and shows them one at a time, with free functions that reach the bridge through
 * the current world's services module. showToast appends to the queue, update drops expired
 * entries by unscaled time, and fillOverlays hands out the front one and clears the changed flag.
 * Without a current world, these calls do nothing.
 */
#include "engine/services/AndroidBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/World.h"
#include "engine/services/ServicesModule.h"

namespace tb::android {

namespace {
AndroidBridge* bridge() {
  World* w = World::current();
  return w ? &w->module<ServicesModule>().android() : nullptr;
}
}  // namespace

std::optional<Activity> currentActivity() {
  AndroidBridge* b = bridge();
  if (!b || !b->activityPresent()) return std::nullopt;
  return Activity{};
}

void Activity::runOnUiThread(std::function<void()> work) const {
  if (World* w = World::current()) w->post(std::move(work));
}

Toast Toast::makeText(const Activity&, std::string text, int duration) {
  Toast t;
  t.text_ = std::move(text);
  t.duration_ = duration;
  return t;
}

void Toast::show() const {
  if (AndroidBridge* b = bridge()) b->showToast(text_, duration_ == LENGTH_LONG ? 3.5f : 2.0f);
}

void AndroidBridge::showToast(std::string text, float seconds) {
  Log::info("toast: " + text);
  shown_.push_back(text);
  queue_.push_back({std::move(text), seconds});
  // A toast queued behind another changes nothing on screen yet, so only the first one raises the
  // flag.
  if (queue_.size() == 1) {
    frontSince_ = -1;  // starts its time in the next update
    changed_ = true;
  }
}

void AndroidBridge::update(const World& world) {
  const double now = world.time().unscaledTime;
  while (!queue_.empty()) {
    if (frontSince_ < 0) frontSince_ = now;
    if (now - frontSince_ < queue_.front().seconds - 1e-9) break;
    // The next toast starts when this one was due to end, not now: with two 2 s toasts from time
    // 10, an update at 12.5 starts the second at 12.
    const double ended = frontSince_ + queue_.front().seconds;
    queue_.pop_front();
    frontSince_ = queue_.empty() ? -1 : ended;
    changed_ = true;
  }
}

void AndroidBridge::fillOverlays(Overlays& out) {
  changed_ = false;
  if (!queue_.empty()) out.toasts.push_back({queue_.front().text});
}

void AndroidBridge::dump(Value& root) const {
  Value& list = root["toasts"];
  if (!list.isArray()) list = Value::array();
  for (const auto& t : shown_) list.push(t);
}

}  // namespace tb::android
