#pragma once
// The timed reward's countdown: restored from the saved start moment
// ("TimedRewardsTime") at start, counted down in real time (a paused game keeps
// counting), announced when it ends, and restarted by a claim, which credits
// the reward's amount to the knife-throw game's coins.
//
// A claim also raises the knife-throw game's saveTrigger, so that the coins
// reach the store in that game's next step instead of waiting for its next
// game over. A saved start that cannot be used (not a round-trip date-time,
// or later than now) is treated as absent: a full countdown.

#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "game/ads/DailyRewardsCore.h"
#include "game/ads/Reward.h"

namespace tb {

class TimedRewards : public DailyRewardsCore<TimedRewards> {
 public:
  static constexpr const char* TIMED_REWARDS_TIME = "TimedRewardsTime";
  static constexpr const char* FMT = "O";

  DateTime lastRewardTime;
  TimeSpan timer;
  float maxTime = 3600;  // seconds
  std::vector<Reward> rewards;
  bool canClaim = false;

  static inline Event<> onCanClaim;
  static inline Event<int> onClaimPrize;

  // Null when the index lies outside `rewards`.
  const Reward* GetReward(int index) const;
  void ClaimReward(int rewardIdx);
  void Reset();

  void start() override;
  void update() override;

 private:
  Routine Initialize();
  // maxTime as a span, made again only when maxTime's bits change (it is
  // read every frame).
  TimeSpan fullLength() const {
    const auto bits = floatBits(maxTime);
    if (bits != fullLengthOf_ || !fullLengthKnown_) {
      fullLength_ = TimeSpan::fromSeconds(maxTime);
      fullLengthOf_ = bits;
      fullLengthKnown_ = true;
    }
    return fullLength_;
  }
  void saveStart();
  // The start saveStart() wrote last, its text, and the store's revision
  // when it last wrote or found it there.
  DateTime savedStart_;
  RoundTripText savedStartText_{};
  bool savedStartKnown_ = false;
  std::uint64_t savedRevision_ = 0;
  mutable TimeSpan fullLength_;
  mutable std::uint32_t fullLengthOf_ = 0;
  mutable bool fullLengthKnown_ = false;
};

}  // namespace tb
