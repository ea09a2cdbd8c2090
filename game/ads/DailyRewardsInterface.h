#pragma once
// The daily calendar's panel: one entry per day, the time until the next
// claim, the claim button (shown only when a claim is due) or the close
// button, and the reward message with its trophy sound.
//
// The calendar (DailyRewards) survives scene loads and starts only once; a
// panel created after it has started (its scene loaded again) takes the
// calendar as it is, as if it had just announced its start.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ads/DailyRewardUI.h"

namespace tb {

class DailyRewards;

class DailyRewardsInterface : public Component {
 public:
  Ref<Canvas> canvas;
  ObjectRef dailyRewardPrefab;  // carries a DailyRewardUI
  ObjectRef panelDebug;         // optional
  bool isDebug = false;
  ObjectRef panelReward;
  Ref<Text> textReward;
  Ref<Button> buttonCloseReward;
  ObjectRef buttonClaimGo;
  ObjectRef buttonCloseGo;
  Ref<Button> buttonClaim;
  Ref<Button> buttonClose;
  Ref<Text> textTimeDue;
  Ref<GridLayout> dailyRewardsGroup;
  Ref<ScrollView> scrollRect;    // optional
  Ref<Image> imageReward;        // optional
  Ref<AudioSource> trophySound;  // optional

  // Shows the calendar brought up to date (a menu button opens it).
  void Open();
  void OnResetClick();
  void OnAdvanceDayClick();
  void OnAdvanceHourClick();
  void OnClaimPrize(int day);
  void OnInitialize(bool error, const std::string& errorMessage);

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;
  bool validate(LoadContext& ctx) const override;

 private:
  void InitializeDailyRewardsUI();
  void UpdateUI();
  void SnapToReward();
  void OnClaimClick();
  void OnCloseRewardClick();
  void OnCloseClick();
  void showCanvas(bool shown);
  static void setShown(const ObjectRef& object, bool shown);

  bool readyToClaim = false;
  // update() once the countdown reached another whole second, or its end: out of its every-frame path.
  [[gnu::noinline]] void showCountdown(TimeSpan due);
  std::int64_t shownSeconds_ = -1;  // the countdown's whole seconds last written
  std::vector<Ref<DailyRewardUI>> dailyRewardsUI;
  Event<int>::Token claimToken_ = 0;
  Event<bool, std::string>::Token initToken_ = 0;
};

}  // namespace tb
