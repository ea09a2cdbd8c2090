/*
 * Fills one list entry from its `reward`, which has to be set before Initialize runs.
 */
#include "game/ads/TimedRewardUI.h"

#include "game/ads/PanelChecks.h"

namespace tb {

TB_COMPONENT(TimedRewardUI) {
  r.field("textReward", &TimedRewardUI::textReward)
      .field("textUnit", &TimedRewardUI::textUnit)
      .field("imageReward", &TimedRewardUI::imageReward)
      .field("button", &TimedRewardUI::button)
      .field("index", &TimedRewardUI::index)
      .field("reward", &TimedRewardUI::reward);
}

bool TimedRewardUI::validate(LoadContext& ctx) const {
  // Only the button is required; Initialize skips texts and pictures that are not set.
  return button.isSet() || failAt(ctx, "button", "a list entry needs its button");
}

void TimedRewardUI::Initialize() {
  if (Text* unit = textUnit.get()) unit->text = reward.unit;
  // For an amount below 1 the text keeps what it already held.
  if (Text* amount = textReward.get(); amount && reward.reward >= 1) amount->text = std::to_string(reward.reward);
  if (Image* image = imageReward.get()) image->sprite = reward.sprite;
}

}  // namespace tb
