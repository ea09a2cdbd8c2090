#pragma once
// Logs the daily calendar's claims: the claimed day's reward, while it is enabled. Nothing depends on it.

#include "engine/base/Event.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class DailyRewardsListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  void OnClaimPrize(int day);
  Event<int>::Token token_ = 0;
};

}  // namespace tb
