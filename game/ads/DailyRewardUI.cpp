/*
 * Fills one calendar entry from its day, reward and state fields. Those must be set first:
 * Initialize writes the texts and the reward picture, while Refresh handles only the background
 * and has to be called again after a state change. Widgets that are not assigned are skipped.
 */
#include "game/ads/DailyRewardUI.h"

namespace tb {

TB_COMPONENT(DailyRewardUI) {
  r.field("showRewardName", &DailyRewardUI::showRewardName)
      .field("textDay", &DailyRewardUI::textDay)
      .field("textReward", &DailyRewardUI::textReward)
      .field("imageRewardBackground", &DailyRewardUI::imageRewardBackground)
      .field("imageReward", &DailyRewardUI::imageReward)
      .field("colorClaim", &DailyRewardUI::colorClaim)
      .field("colorUnclaimed", &DailyRewardUI::colorUnclaimed)
      .field("day", &DailyRewardUI::day)
      .field("reward", &DailyRewardUI::reward)
      .field("state", &DailyRewardUI::state)
      .field("stateSprites", &DailyRewardUI::stateSprites)
      .op("Initialize", &DailyRewardUI::Initialize)
      .op("Refresh", &DailyRewardUI::Refresh);
}

void DailyRewardUI::awake() {
  // Overwrites any colorUnclaimed set in the scene, provided a reward picture is assigned.
  if (Image* image = imageReward.get()) colorUnclaimed = image->color;
}

void DailyRewardUI::Initialize() {
  if (Text* t = textDay.get()) t->text = "Day " + std::to_string(day);
  if (Text* t = textReward.get()) {
    // An amount of 50 with unit "Gems" reads "50 Gems", or "50" with showRewardName off. Below 1
    // only the unit is shown.
    if (reward.reward >= 1)
      t->text = showRewardName ? std::to_string(reward.reward) + " " + reward.unit : std::to_string(reward.reward);
    else
      t->text = reward.unit;
  }
  if (Image* image = imageReward.get()) image->sprite = reward.sprite;
}

void DailyRewardUI::Refresh() {
  Image* background = imageRewardBackground.get();
  if (!background) return;
  background->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
  const auto index = static_cast<std::size_t>(state);
  // The list may be short or have gaps: CLAIMED is index 2 and needs a third entry, otherwise the
  // background keeps its current sprite.
  if (index < stateSprites.size() && !stateSprites[index].empty()) background->sprite = stateSprites[index];
}

}  // namespace tb
