#include "game/ads/RewardMessage.h"

#include <cstdio>

namespace tb {

std::string clockText(TimeSpan remaining) {
  const int h = remaining.hours(), m = remaining.minutes(), s = remaining.seconds();
  // A running countdown's parts are two digits each: written straight, as
  // "%02d" writes them; anything else (a negative span) takes printf.
  if (h >= 0 && h < 100 && m >= 0 && m < 100 && s >= 0 && s < 100) {
    const char text[8] = {char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10), char('0' + m % 10), ':',
                          char('0' + s / 10), char('0' + s % 10)};
    return std::string(text, sizeof text);
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
  return buf;
}

std::string rewardMessage(const Reward& reward, const char* tail) {
  if (reward.reward >= 1) return "You got " + std::to_string(reward.reward) + " " + reward.unit + tail;
  return "You got " + reward.unit + "!";
}

}  // namespace tb
