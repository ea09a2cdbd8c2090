#include "game/ads/TimedRewards.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "game/ads/RewardCredit.h"
#include "game/progress/Progress.h"

namespace tb {

TB_COMPONENT(TimedRewards) {
  DailyRewardsCoreBase::reflectCore(r);
  r.field("lastRewardTime", &TimedRewards::lastRewardTime)
      .field("timer", &TimedRewards::timer)
      .field("maxTime", &TimedRewards::maxTime)
      .field("rewards", &TimedRewards::rewards)
      .field("canClaim", &TimedRewards::canClaim)
      .op("ClaimReward", &TimedRewards::ClaimReward)
      .op("Reset", &TimedRewards::Reset)
      .classWide("_instance", &TimedRewards::_instance);
}

const Reward* TimedRewards::GetReward(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= rewards.size()) return nullptr;
  return &rewards[static_cast<std::size_t>(index)];
}

void TimedRewards::start() {
  if (isInstance()) startRoutine(Initialize());
}

Routine TimedRewards::Initialize() {
  co_await InitializeDate();
  if (isErrorConnect) {
    onInitialize.raise(true, errorMessage);
    co_return;
  }
  const std::string saved = progress::timedRewardsTime();
  if (!saved.empty() && restoreSavedTime(saved, TIMED_REWARDS_TIME, lastRewardTime))
    timer = fullLength() - (now - lastRewardTime);
  else
    timer = fullLength();
  onInitialize.raise(false, "");
}

void TimedRewards::update() {
  if (!isInstance() || !advanceNow() || canClaim) return;
  timer = timer - frameSpan();
  if (timer.totalSeconds() <= 0) {
    canClaim = true;
    onCanClaim.raise();
  } else {
    saveStart();
  }
}

// The moment the running countdown started, so that a restart resumes it.
// While it runs, `now` and `timer` move by the same span each frame: the start
// stays, and is formatted and written again only when it moved or the store no
// longer holds it (a wipe, a delete, another writer). While nothing in the
// store changed since it was last written or seen there, it is not looked up.
void TimedRewards::saveStart() {
  const DateTime start = now + (timer - fullLength());
  if (savedStartKnown_ && start == savedStart_) {
    const std::uint64_t revision = Prefs::revision();
    if (revision == savedRevision_) return;
    if (progress::timedRewardsTimeIs(savedStartText_.view())) {
      savedRevision_ = revision;
      return;
    }
  }
  savedStart_ = start;
  savedStartText_ = roundTripText(start);
  savedStartKnown_ = true;
  progress::setTimedRewardsTime(savedStartText_.view());
  savedRevision_ = Prefs::revision();
}

void TimedRewards::ClaimReward(int rewardIdx) {
  const Reward* reward = GetReward(rewardIdx);
  if (!reward) {
    Log::error("TimedRewards: no reward " + std::to_string(rewardIdx) + " to claim");
    return;
  }
  saveStart();
  timer = fullLength();
  canClaim = false;
  creditKnifeThrowCoins(reward->reward);
  onClaimPrize.raise(rewardIdx);
}

void TimedRewards::Reset() {
  progress::deleteTimedRewardsTime();
  canClaim = true;
  timer = TimeSpan();
  onCanClaim.raise();
}

}  // namespace tb
