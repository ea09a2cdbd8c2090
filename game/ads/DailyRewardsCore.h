#pragma once
// The base of the two reward timers (TimedRewards, DailyRewards): the
// single-instance rule and the current date. Each concrete timer T has its own
// registered instance, its own `now` and its own initialised event.
//
// The date comes once, at start, from the online clock service (the "clock"
// settings block, or the scene's worldClockUrl) or, with no address or with
// useWorldClockApi off, from the device clock; after that `now` advances with
// real (unscaled) frame time. A failed, hostile or unreadable answer is retried
// maxRetries times, then the timer reports the error and never counts.
//
// Times are UTC DateTimes; the device's time zone only shows in the log line.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/core/Refs.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "game/ads/WorldClock.h"

namespace tb {

class WebRequest;

class DailyRewardsCoreBase : public Component {
 public:
  bool isSingleton = true;
  std::string worldClockUrl;  // empty: the settings' address
  std::string worldClockFMT = "yyyy-MM-dd'T'HH:mmzzz";
  bool useWorldClockApi = true;
  WorldClock worldClock;
  std::string errorMessage;
  bool isErrorConnect = false;
  DateTime now;
  int maxRetries = 3;
  int connectrionRetries = 0;
  bool isInitialized = false;

  DailyRewardsCoreBase();
  ~DailyRewardsCoreBase() override;
  void onDestroy() override;  // cancels a fetch still running

  // The fields above, for a concrete timer's reflection list.
  template <class C>
  static void reflectCore(Reflect<C>& r);

 protected:
  // Establishes `now` (see the top of this file).
  Routine InitializeDate();
  // Advances `now` by this frame's real time; false while not initialised.
  bool advanceNow();
  // The span advanceNow() last added: this frame's real time as a TimeSpan.
  TimeSpan frameSpan() const { return frameSpan_; }
  // A saved date-time text of `key`: false (logged once per timer) when it is
  // not in the round-trip form or lies after `now`, so that a corrupt or
  // tampered value is treated as absent and never becomes a wrong start.
  bool restoreSavedTime(const std::string& text, std::string_view key, DateTime& out);
  // The device's time zone applied, for display.
  DateTime local(DateTime utc) const;

 private:
  bool fetched(std::string& error);

  std::unique_ptr<WebRequest> request_;
  bool warnedSaved_ = false;
  // The frame time frameSpan_ was made from, by its bits: frames mostly last
  // the same, and the same float gives the same span.
  std::uint32_t frameSpanOf_ = 0;
  bool frameSpanKnown_ = false;
  TimeSpan frameSpan_;
};

template <class C>
void DailyRewardsCoreBase::reflectCore(Reflect<C>& r) {
  using B = DailyRewardsCoreBase;
  r.field("isSingleton", static_cast<bool C::*>(&B::isSingleton))
      .field("worldClockUrl", static_cast<std::string C::*>(&B::worldClockUrl))
      .field("worldClockFMT", static_cast<std::string C::*>(&B::worldClockFMT))
      .field("useWorldClockApi", static_cast<bool C::*>(&B::useWorldClockApi))
      .field("worldClock", static_cast<WorldClock C::*>(&B::worldClock))
      .field("errorMessage", static_cast<std::string C::*>(&B::errorMessage))
      .field("isErrorConnect", static_cast<bool C::*>(&B::isErrorConnect))
      .field("now", static_cast<DateTime C::*>(&B::now))
      .field("maxRetries", static_cast<int C::*>(&B::maxRetries))
      .field("connectrionRetries", static_cast<int C::*>(&B::connectrionRetries))
      .field("isInitialized", static_cast<bool C::*>(&B::isInitialized));
}

template <class T>
class DailyRewardsCore : public DailyRewardsCoreBase {
 public:
  static inline Ref<T> _instance;
  // Raised once the timer has started: (true, the error) when the date could not be had.
  static inline Event<bool, std::string> onInitialize;

  // The registered instance; else the scene's single T, registered; else a
  // new object carrying a new T.
  static T* instance() {
    if (T* t = _instance.get()) return t;
    return registerInstance();
  }

  // Single-instance rule: the first survives scene loads; a later copy's
  // object goes at the end of the frame.
  void awake() override {
    if (isSingleton) world().dontDestroyOnLoad(gameObject());
    if (!_instance.get())
      _instance = static_cast<T*>(this);
    else if (_instance.get() != this)
      world().destroy(gameObject());
  }

 protected:
  // For a live timer (its start and per-frame hooks): the handles compare
  // equal exactly when the registered instance is this one, without a lookup.
  bool isInstance() const { return _instance.handle() == handle(); }

 private:
  // instance() without a registered one, out of the panels' every-frame path.
  [[gnu::noinline]] static T* registerInstance() {
    World* w = World::current();
    if (!w) return nullptr;
    if (T* found = w->findObjectOfType<T>()) {
      _instance = found;
      return found;
    }
    GameObject& o = w->createObject(typeOf<T>().name);
    return o.addComponent<T>();  // its creation hook registers it
  }
};

}  // namespace tb
