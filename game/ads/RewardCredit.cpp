/*
 * Adds a reward to the static coin count and flags it for saving.
 */
#include "game/ads/RewardCredit.h"

#include <cstdint>
#include <limits>

#include "game/knife_throw/Game_Controller.h"

namespace tb {

void creditKnifeThrowCoins(int amount) {
  // Summed in 64 bits so it cannot overflow: 2147483640 + 100 is held at 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(Game_Controller::COINS) + amount;
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
  Game_Controller::COINS = static_cast<std::int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
  Game_Controller::saveTrigger = true;
}

}  // namespace tb
