#pragma once
// One entry of the timed reward panel's list: the panel places it, binds its
// button, hands it its reward and calls Initialize.

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Reward.h"

namespace tb {

class TimedRewardUI : public Component {
 public:
  Ref<Text> textReward;
  Ref<Text> textUnit;
  Ref<Image> imageReward;
  Ref<Button> button;
  int index = 0;
  Reward reward;

  // Shows the unit, the amount (only when it is 1 or more) and the picture.
  void Initialize();
  bool validate(LoadContext& ctx) const override;
};

}  // namespace tb
