#pragma once
// The texts the reward panels share: a countdown as "HH:MM:SS" (hours 0..23,
// whole days not shown) and the reward message, "You got {amount} {unit}"
// followed by `tail`, or "You got {unit}!" for an amount below 1.

#include <string>

#include "engine/base/DateTime.h"
#include "game/ads/Reward.h"

namespace tb {

std::string clockText(TimeSpan remaining);
std::string rewardMessage(const Reward& reward, const char* tail);

}  // namespace tb
