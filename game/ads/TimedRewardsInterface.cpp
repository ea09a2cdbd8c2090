/*
 * Drives the reward panel from two events of TimedRewards and from its running timer. start fills
 * the pick list, binds the buttons and catches up with a timer that is already running; update
 * then writes the countdown while time remains, and OnCanClaim opens the claim button. A claim
 * takes three steps: OnClaimClick asks for the video, its callback raises onReward or onReward1,
 * and onFocus turns that flag into a direct claim or an open list. Both ways end in ClaimReward,
 * which hands the index to the timer and fills the reward message.
 */
#include "game/ads/TimedRewardsInterface.h"

#include "engine/base/Log.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/services/AndroidBridge.h"
#include "game/ads/AdManager.h"
#include "game/ads/PanelChecks.h"
#include "game/ads/RewardMessage.h"
#include "game/ads/TimedRewards.h"

namespace tb {

TB_COMPONENT(TimedRewardsInterface) {
  r.field("canvas", &TimedRewardsInterface::canvas)
      .field("panelDebug", &TimedRewardsInterface::panelDebug)
      .field("isDebug", &TimedRewardsInterface::isDebug)
      .field("buttonClaim", &TimedRewardsInterface::buttonClaim)
      .field("textInfo", &TimedRewardsInterface::textInfo)
      .field("panelReward", &TimedRewardsInterface::panelReward)
      .field("textReward", &TimedRewardsInterface::textReward)
      .field("buttonCloseReward", &TimedRewardsInterface::buttonCloseReward)
      .field("imageRewardMessage", &TimedRewardsInterface::imageRewardMessage)
      .field("panelAvailableRewards", &TimedRewardsInterface::panelAvailableRewards)
      .field("rewardPrefab", &TimedRewardsInterface::rewardPrefab)
      .field("rewardsGroup", &TimedRewardsInterface::rewardsGroup)
      .field("scrollRect", &TimedRewardsInterface::scrollRect)
      .field("trophySound", &TimedRewardsInterface::trophySound)
      .op("OnResetClick", &TimedRewardsInterface::OnResetClick)
      .op("ClaimReward", &TimedRewardsInterface::ClaimReward);
}

bool TimedRewardsInterface::validate(LoadContext& ctx) const {
  bool ok = checkRequired(ctx, {{"canvas", canvas.isSet()},
                                {"buttonClaim", buttonClaim.isSet()},
                                {"textInfo", textInfo.isSet()},
                                {"panelReward", panelReward.isSet()},
                                {"textReward", textReward.isSet()},
                                {"buttonCloseReward", buttonCloseReward.isSet()},
                                {"panelAvailableRewards", panelAvailableRewards.isSet()},
                                {"rewardPrefab", rewardPrefab.isSet()},
                                {"rewardsGroup", rewardsGroup.isSet()}});
  if (GameObject* prefab = rewardPrefab.get(); prefab && !prefab->getComponent<TimedRewardUI>())
    ok = failAt(ctx, "rewardPrefab", "the entry template needs a TimedRewardUI");
  // checkCanvasApart stands before "&& ok", so it still runs, and can report, after an earlier
  // failure.
  return checkCanvasApart(ctx, "canvas", canvas.get(), gameObject()) && ok;
}

// An unset reference is passed over, which lets awake hide the optional panelDebug without a test
// of its own.
void TimedRewardsInterface::setShown(const ObjectRef& object, bool shown) {
  if (GameObject* o = object.get()) o->setActive(shown);
}

void TimedRewardsInterface::setInteractable(bool on) {
  if (Button* b = buttonClaim.get()) b->interactable = on;
}

void TimedRewardsInterface::awake() {
  // Stays hidden until OnInitialize arrives without an error, so a failed start of the timer
  // leaves no panel on screen.
  setShown(canvas, false);
  if (!isDebug) setShown(panelDebug, false);
}

void TimedRewardsInterface::onEnable() {
  // The events belong to the class TimedRewards, not to one timer, so the panel can subscribe
  // before a timer exists. onDisable needs the tokens to remove these same handlers.
  canClaimToken_ = TimedRewards::onCanClaim.add(guard([this] { OnCanClaim(); }));
  initToken_ = TimedRewards::onInitialize.add(
      guard([this](bool error, const std::string& message) { OnInitialize(error, message); }));
}

void TimedRewardsInterface::onDisable() {
  TimedRewards::onCanClaim.remove(canClaimToken_);
  TimedRewards::onInitialize.remove(initToken_);
}

void TimedRewardsInterface::OnInitialize(bool error, const std::string&) {
  if (!error) setShown(canvas, true);
}

void TimedRewardsInterface::start() {
  InitializeRewardsUI();
  // Must come before the catch-up at the end, whose OnCanClaim may switch the button on; placed
  // after it, this would shut a claim that is open.
  setInteractable(false);
  setShown(panelAvailableRewards, false);
  auto bind = [this](const Ref<Button>& button, void (TimedRewardsInterface::*handler)()) {
    if (Button* b = button.get()) b->addListener(guard([this, handler] { (this->*handler)(); }));
  };
  bind(buttonClaim, &TimedRewardsInterface::OnClaimClick);
  bind(buttonCloseReward, &TimedRewardsInterface::OnCloseRewardClick);
  // A timer that started before this panel existed (its scene loaded again)
  // announced it to nobody.
  if (TimedRewards* timer = TimedRewards::instance(); timer && timer->isInitialized) {
    OnInitialize(false, "");
    if (timer->canClaim) OnCanClaim();
  }
}

void TimedRewardsInterface::InitializeRewardsUI() {
  TimedRewards* timer = TimedRewards::instance();
  GridLayout* group = rewardsGroup.get();
  // A single reward gets no list, because OnClaimClick then leads straight to index 0.
  if (!timer || !group || timer->rewards.size() < 2) return;
  for (int i = 0; i < static_cast<int>(timer->rewards.size()); ++i) {
    GameObject* entry = instantiate(rewardPrefab, Vec3(0), &group->gameObject());
    TimedRewardUI* ui = entry ? entry->getComponent<TimedRewardUI>() : nullptr;
    if (!ui) continue;
    entry->transform().setLocalScale(Vec3(1, 1, 0));
    // i is captured by value and is the reward's index in the timer, so an entry skipped above
    // doesn't shift the ones after it.
    if (Button* b = ui->button.get())
      b->addListener(guard([this, i] {
        setShown(panelAvailableRewards, false);
        ClaimReward(i);
      }));
    ui->reward = *timer->GetReward(i);
    ui->Initialize();
    rewardsUI.push_back(ui);
  }
}

void TimedRewardsInterface::update() {
  TimedRewards* timer = TimedRewards::instance();
  if (!timer || timer->timer.totalSeconds() <= 0) return;
  // The text changes once a second; build it only then.
  const std::int64_t whole = timer->timer.ticks() / TimeSpan::ticksPerSecond;
  // With 125.7 s left, whole is 125 and is written once; the text is next built when it drops to
  // 124.
  if (whole != shownSeconds_) showCountdown(timer->timer, whole);
}

void TimedRewardsInterface::showCountdown(TimeSpan remaining, std::int64_t whole) {
  shownSeconds_ = whole;
  if (Text* t = textInfo.get()) t->text = clockText(remaining);
}

void TimedRewardsInterface::OnCanClaim() {
  setInteractable(true);
  // -1 matches no whole second of a running countdown, so the next one is written on its first
  // update even if it starts at the second last shown.
  shownSeconds_ = -1;
  if (Text* t = textInfo.get()) t->text = "Reward Ready!";
}

void TimedRewardsInterface::OnClaimClick() {
  // Off before the request, so a second press can't ask for another video; switched on again below
  // when none can be shown.
  setInteractable(false);
  onReward = onReward1 = false;
  TimedRewards* timer = TimedRewards::instance();
  const bool single = timer && timer->rewards.size() == 1;
  Log::info(single ? "----TimedRewards.instance----" : "----!TimedRewards.instance----");
  // The wrapper hands its callbacks to the main thread (engine/ads/MobileAds.h);
  // the callback only raises the flag that the focus step acts on.
  auto earned = guard([this, single] { (single ? onReward : onReward1) = true; });
  AdManager* ads = AdManager::_AdMobInstance.get();
  if (!ads) Log::error("TimedRewardsInterface: no AdManager in the scene to show the video");
  if (ads && ads->showRewardVideo(earned)) return;
  setInteractable(true);
  _ShowAndroidToastMessage("Video reward is not available, please turn on your network");
}

void TimedRewardsInterface::onFocus(bool gained) {
  if (!gained) return;
  if (onReward) {
    // Cleared before the claim, so that the next gain of focus can't claim again.
    onReward = false;
    ClaimReward(0);
  }
  if (onReward1) {
    onReward1 = false;
    setShown(panelAvailableRewards, true);
  }
}

void TimedRewardsInterface::ClaimReward(int index) {
  TimedRewards* timer = TimedRewards::instance();
  // Looked up before anything is claimed: a null reward ends the call with no claim, sound or
  // message.
  const Reward* reward = timer ? timer->GetReward(index) : nullptr;
  if (!reward) {
    Log::error("TimedRewardsInterface: no reward " + std::to_string(index) + " to claim");
    return;
  }
  timer->ClaimReward(index);
  if (AudioSource* sound = trophySound.get()) sound->Play();
  setShown(panelReward, true);
  if (Image* image = imageRewardMessage.get()) image->sprite = reward->sprite;
  if (Text* t = textReward.get()) t->text = rewardMessage(*reward, "!");
}

void TimedRewardsInterface::OnCloseRewardClick() {
  setShown(panelAvailableRewards, false);
  setShown(panelReward, false);
}

void TimedRewardsInterface::OnResetClick() {
  if (TimedRewards* timer = TimedRewards::instance()) timer->Reset();
  setInteractable(true);
}

void TimedRewardsInterface::_ShowAndroidToastMessage(const std::string& message) {
  auto activity = android::currentActivity();
  if (!activity) return;
  // The lambda may run after this method has returned, so it holds its own activity and message.
  // The 0 is Android's LENGTH_SHORT.
  activity->runOnUiThread(guard([a = *activity, message] { android::Toast::makeText(a, message, 0).show(); }));
}

}  // namespace tb
