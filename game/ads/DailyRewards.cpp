/*
 * Works out from the saved time and day of the last claim which reward is due, and pays it. start
 * runs Initialize, which waits for the date before CheckRewards sets availableReward and listeners
 * hear onInitialize; update then keeps the time moving. ClaimPrize acts on availableReward, saves
 * the claim and runs CheckRewards again, so the fields follow the saved progress.
 */
#include "game/ads/DailyRewards.h"

#include <cmath>

#include "engine/base/Log.h"
#include "game/ads/RewardCredit.h"
#include "game/progress/Progress.h"

namespace tb {

TB_COMPONENT(DailyRewards) {
  DailyRewardsCoreBase::reflectCore(r);
  r.field("rewards", &DailyRewards::rewards)
      .field("lastRewardTime", &DailyRewards::lastRewardTime)
      .field("availableReward", &DailyRewards::availableReward)
      .field("lastReward", &DailyRewards::lastReward)
      .field("keepOpen", &DailyRewards::keepOpen)
      .op("CheckRewards", &DailyRewards::CheckRewards)
      .op("ClaimPrize", &DailyRewards::ClaimPrize)
      .op("Reset", &DailyRewards::Reset)
      .classWide("_instance", &DailyRewards::_instance);
}

namespace {
// The date-time cut back to the start of its minute, keeping its fraction of a second.
DateTime withoutSeconds(DateTime t) { return t - TimeSpan::fromSeconds(t.second()); }
}  // namespace

const Reward* DailyRewards::GetReward(int day) const {
  if (day < 1 || static_cast<std::size_t>(day) > rewards.size()) return nullptr;
  return &rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewards::start() {
  if (isInstance()) startRoutine(Initialize());
}

Routine DailyRewards::Initialize() {
  co_await InitializeDate();
  // Without a date nothing can be judged due, so listeners get the error and CheckRewards is not
  // run.
  if (isErrorConnect) {
    onInitialize.raise(true, errorMessage);
    co_return;
  }
  // For example, 10:15:42.5 becomes 10:15:00.5.
  now = withoutSeconds(now);
  CheckRewards();
  onInitialize.raise(false, "");
}

void DailyRewards::update() {
  if (isInstance()) advanceNow();
}

void DailyRewards::CheckRewards() {
  const std::string saved = progress::lastRewardTime();
  lastReward = progress::lastReward();
  // An empty text is never parsed. Without a usable time day 1 is due, whatever day number was
  // saved.
  if (saved.empty() || !restoreSavedTime(saved, LAST_REWARD_TIME, lastRewardTime)) {
    availableReward = 1;
    return;
  }
  const double hours = (now - lastRewardTime).totalHours();
  Log::info("Last claim was " + std::to_string(static_cast<long long>(hours)) + " hours ago.");
  // Whole 24-hour periods, not calendar dates: 23 hours gives 0 and nothing is due, 30 hours gives
  // 1 and the next day is due, 48 hours gives 2 and the calendar restarts.
  const long long days = static_cast<long long>(std::fabs(hours) / 24);
  if (days == 0) {
    availableReward = 0;
  } else if (days == 1) {
    // Also past the end: a saved day the (shorter) list no longer has.
    if (lastReward >= static_cast<int>(rewards.size())) {
      availableReward = 1;
      lastReward = 0;
    } else {
      // With seven rewards, a last claim of day 3 makes day 4 due, while day 7 takes the branch
      // above and returns to day 1.
      availableReward = lastReward + 1;
      Log::info("Player can claim prize " + std::to_string(availableReward));
    }
  } else {
    availableReward = 1;
    lastReward = 0;
    Log::info("Prize reset ");
  }
}

void DailyRewards::ClaimPrize() {
  if (availableReward >= 1) {
    const Reward* reward = GetReward(availableReward);
    if (!reward) {
      // A saved day beyond the list (the scene's rewards changed): start again at day 1.
      Log::error("DailyRewards: no reward for day " + std::to_string(availableReward) + "; the calendar starts again");
      progress::deleteLastReward();
      progress::deleteLastRewardTime();
    } else {
      // Listeners run before the coins are credited and the claim is saved.
      onClaimPrize.raise(availableReward);
      Log::info("Reward [Reward] Claimed!");  // a record's default text form is its type's name
      Log::info("Giving " + std::to_string(reward->reward) + " Diamonds to the player !");
      creditKnifeThrowCoins(reward->reward);
      progress::setLastReward(availableReward);
      progress::setLastRewardTime(formatRoundTrip(withoutSeconds(now)));
    }
  } else if (availableReward == 0) {
    Log::error("Error! The player is trying to claim the same reward twice.");
  }
  // After a payout the saved time is under a minute old, so availableReward drops to 0. After the
  // saved keys were deleted it becomes 1.
  CheckRewards();
}

// Clears only the saved values; availableReward and lastReward keep their old contents until
// CheckRewards runs.
void DailyRewards::Reset() {
  progress::deleteLastReward();
  progress::deleteLastRewardTime();
}

}  // namespace tb
