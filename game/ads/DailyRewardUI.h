#pragma once
// One day of the daily calendar: its day number, its reward, and a background
// coloured by its state (claimed or available: colorClaim; not yet: the
// picture's own colour). Where `stateSprites` gives a picture for a state (in
// the order of DailyRewardState), the background also shows that picture.

#include <span>
#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Reward.h"

namespace tb {

enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };
inline std::span<const char* const> enumNames(DailyRewardState*) {
  static const char* const names[] = {"UNCLAIMED_AVAILABLE", "UNCLAIMED_UNAVAILABLE", "CLAIMED"};
  return names;
}

class DailyRewardUI : public Component {
 public:
  bool showRewardName = true;
  Ref<Text> textDay;
  Ref<Text> textReward;
  Ref<Image> imageRewardBackground;
  Ref<Image> imageReward;
  Color colorClaim{1, 1, 1, 1};
  Color colorUnclaimed{1, 1, 1, 1};
  int day = 0;  // from 1
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
  std::vector<SpriteAsset> stateSprites;  // optional

  void awake() override;
  void Initialize();
  void Refresh();
};

}  // namespace tb
