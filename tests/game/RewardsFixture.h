#pragma once
// In-process worlds for the reward timers: a simulated device clock at a
// given moment, the store's reward keys, and the timers built from JSON.

#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "game/ads/DailyRewards.h"
#include "game/ads/TimedRewards.h"
#include "tests/support/TestWorld.h"

namespace tb::test {

inline DateTime at(const char* roundTrip) {
  DateTime t;
  EXPECT_TRUE(parseExact(roundTrip, roundTripFormat, t)) << roundTrip;
  return t;
}

// A world whose device clock reads `now` (UTC) and advances with frame time.
inline void startClock(TestWorld& tw, const char* now, int utcOffsetMinutes = 0) {
  tw.world().clock().simulate(at(now).toSystemTime());
  tw.world().clock().setUtcOffset(utcOffsetMinutes);
}

inline bool logged(const std::string& message, LogLevel level = LogLevel::Info) {
  for (const LogEntry& e : Log::entries())
    if (e.level == level && e.message == message) return true;
  return false;
}

inline int loggedCount(const std::string& prefix) {
  int n = 0;
  for (const LogEntry& e : Log::entries()) n += e.message.rfind(prefix, 0) == 0;
  return n;
}

inline const char* oneReward = R"([{"unit": "Coins", "reward": 25, "sprite": "sprites/gift.svg"}])";

inline std::string timedRewardsJson(double maxTime = 3600, const std::string& rewards = oneReward,
                                    const std::string& extra = "") {
  return R"({"name": "Timer", "components": [{"type": "TimedRewards", "maxTime": )" + std::to_string(maxTime) +
         R"(, "rewards": )" + rewards + extra + "}]}";
}

inline std::string dailyRewardsJson(const std::string& extra = "") {
  return R"({"name": "Calendar", "components": [{"type": "DailyRewards", "rewards": [
    {"unit": "Coins", "reward": 10}, {"unit": "Coins", "reward": 20}, {"unit": "Coins", "reward": 30},
    {"unit": "Coins", "reward": 40}, {"unit": "Coins", "reward": 5, "sprite": "sprites/gift.svg"}])" +
         extra + "}]}";
}

}  // namespace tb::test
