/*
 * Writes a log line for a claim on the daily calendar, subscribing to its static event in onEnable
 * and using the kept token to unsubscribe in onDisable.
 */
#include "game/ads/DailyRewardsListener.h"

#include "engine/base/Log.h"
#include "game/ads/DailyRewards.h"

namespace tb {

TB_COMPONENT(DailyRewardsListener) {}

void DailyRewardsListener::onEnable() {
  token_ = DailyRewards::onClaimPrize.add(guard([this](int day) { OnClaimPrize(day); }));
}

void DailyRewardsListener::onDisable() { DailyRewards::onClaimPrize.remove(token_); }

void DailyRewardsListener::OnClaimPrize(int day) {
  const DailyRewards* calendar = DailyRewards::instance();
  // Without a calendar, or a reward for that day, nothing is logged.
  if (const Reward* reward = calendar ? calendar->GetReward(day) : nullptr)
    Log::info("Daily reward of day " + std::to_string(day) + " claimed: " + reward->unit + " " +
              std::to_string(reward->reward) + " " + reward->sprite.path);
}

}  // namespace tb
