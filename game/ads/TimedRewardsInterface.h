#pragma once
// The timed reward's panel: the countdown of TimedRewards, then "Reward
// Ready!" and an active claim button. A claim asks the knife-throw game's ads
// wrapper (AdManager) for a rewarded video; once the video has paid and the
// app has its focus again, the panel claims the one configured reward, or
// opens the list to pick one from when several are configured, and shows the
// reward message with the trophy sound.
//
// The timer survives scene loads and starts once; a panel created after it
// has started (its scene loaded again) takes the timer as it is: shown, and
// ready at once when a claim is open.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Event.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/ads/TimedRewardUI.h"

namespace tb {

class TimedRewardsInterface : public Component {
 public:
  ObjectRef canvas;
  ObjectRef panelDebug;  // optional
  bool isDebug = false;
  Ref<Button> buttonClaim;
  Ref<Text> textInfo;
  ObjectRef panelReward;
  Ref<Text> textReward;
  Ref<Button> buttonCloseReward;
  Ref<Image> imageRewardMessage;  // optional
  ObjectRef panelAvailableRewards;
  ObjectRef rewardPrefab;  // carries a TimedRewardUI
  Ref<GridLayout> rewardsGroup;
  Ref<ScrollView> scrollRect;    // optional; nothing touches it
  Ref<AudioSource> trophySound;  // optional

  void OnResetClick();
  void OnCanClaim();
  void OnInitialize(bool error, const std::string& errorMessage);
  void ClaimReward(int index);

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onFocus(bool gained) override;
  void onDisable() override;
  bool validate(LoadContext& ctx) const override;

 private:
  void InitializeRewardsUI();
  void OnClaimClick();
  void OnCloseRewardClick();
  void _ShowAndroidToastMessage(const std::string& message);
  void setInteractable(bool on);
  static void setShown(const ObjectRef& object, bool shown);

  std::vector<Ref<TimedRewardUI>> rewardsUI;
  bool onReward = false;
  bool onReward1 = false;
  // update() once the countdown reached another whole second: out of its every-frame path.
  [[gnu::noinline]] void showCountdown(TimeSpan remaining, std::int64_t whole);
  std::int64_t shownSeconds_ = -1;  // the countdown's whole seconds last written
  Event<>::Token canClaimToken_ = 0;
  Event<bool, std::string>::Token initToken_ = 0;
};

}  // namespace tb
