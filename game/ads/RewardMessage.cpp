#include "game/ads/RewardMessage.h"

#include <cstdio>

namespace tb {

std::string clockText(TimeSpan remaining) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", remaining.hours(), remaining.minutes(), remaining.seconds());
  return buf;
}

std::string rewardMessage(const Reward& reward, const char* tail) {
  if (reward.reward >= 1) return "You got " + std::to_string(reward.reward) + " " + reward.unit + tail;
  return "You got " + reward.unit + "!";
}

}  // namespace tb
