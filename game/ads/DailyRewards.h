#pragma once
// The daily reward calendar: reward 1 on the first day, reward 2 on the next,
// and so on; a missed day, or the end of the list, starts it again at day 1.
// The last claim's day and minute are saved ("LastReward", "LastRewardTime").
// A claim credits the day's amount to the knife-throw game's coins and has
// them saved. A saved claim time that cannot be used (not a round-trip
// date-time, or later than now) is treated as absent: day 1 is due.

#include <vector>

#include "game/ads/DailyRewardsCore.h"
#include "game/ads/Reward.h"

namespace tb {

class DailyRewards : public DailyRewardsCore<DailyRewards> {
 public:
  static constexpr const char* LAST_REWARD_TIME = "LastRewardTime";
  static constexpr const char* LAST_REWARD = "LastReward";
  static constexpr const char* FMT = "O";

  std::vector<Reward> rewards;
  DateTime lastRewardTime;
  int availableReward = 0;  // the day that can be claimed now (from 1), 0: none
  int lastReward = 0;       // the last day claimed (from 1), 0: none
  bool keepOpen = true;

  static inline Event<int> onClaimPrize;

  // rewards[day - 1]; null outside the list.
  const Reward* GetReward(int day) const;
  void CheckRewards();
  void ClaimPrize();
  void Reset();

  void start() override;
  void update() override;

 private:
  Routine Initialize();
};

}  // namespace tb
