/*
 * Turns each onClaimPrize index into a log line by looking the reward up in the current timer;
 * with no timer, or no reward at that index, nothing is logged.
 */
#include "game/ads/TimedRewardsListener.h"

#include "engine/base/Log.h"
#include "game/ads/TimedRewards.h"

namespace tb {

TB_COMPONENT(TimedRewardsListener) {}

void TimedRewardsListener::onEnable() {
  token_ = TimedRewards::onClaimPrize.add(guard([this](int index) { OnClaimPrize(index); }));
}

void TimedRewardsListener::onDisable() { TimedRewards::onClaimPrize.remove(token_); }

void TimedRewardsListener::OnClaimPrize(int index) {
  const TimedRewards* timer = TimedRewards::instance();
  if (const Reward* reward = timer ? timer->GetReward(index) : nullptr)
    Log::info("Timed reward claimed: " + reward->unit + " " + std::to_string(reward->reward));
}

}  // namespace tb
