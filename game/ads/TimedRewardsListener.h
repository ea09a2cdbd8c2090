#pragma once
// Logs the timed reward's claims: the claimed reward's unit and amount, while it is enabled. Nothing depends on it.

#include "engine/base/Event.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class TimedRewardsListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;

 private:
  void OnClaimPrize(int index);
  Event<int>::Token token_ = 0;
};

}  // namespace tb
