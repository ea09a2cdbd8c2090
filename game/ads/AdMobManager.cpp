/*
 * Keeps one set of ads in static handles and ties rewards to a stored callback and an optional
 * revive. start initialises the client, requests the video and the interstitial, and creates the
 * banner. An earned reward passes through onRewardEarned, which runs the stored action and then
 * reviveIfDue; an interstitial request ends in reviveIfDue as well. Banner calls also keep
 * isShowBanner, which bannerShown reports.
 */
#include "game/ads/AdMobManager.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdLoading.h"

namespace tb {

Ref<AdMobManager> AdMobManager::_AdMobInstance;
// These three handles are static, so they do not go away with a component, and a duplicate
// discarded in awake leaves them untouched.
ads::RewardedAd AdMobManager::rewardBasedVideo;
ads::BannerView AdMobManager::bannerView;
ads::InterstitialAd AdMobManager::interstitial;

void reflectAdMobManager(Reflect<AdMobManager>& r) {
  r.field("bannerAdId", &AdMobManager::bannerAdId)
      .field("interstitialAdId", &AdMobManager::interstitialAdId)
      .field("rewardVideoAdId", &AdMobManager::rewardVideoAdId)
      .field("appId", &AdMobManager::appId)
      .field("isDebug", &AdMobManager::isDebug)
      .field("isOnTop", &AdMobManager::isOnTop)
      .field("BTN", &AdMobManager::BTN)
      .field("Revive", &AdMobManager::Revive)
      .op("showBannerAd", &AdMobManager::showBannerAd)
      .op("loadInterstitial", &AdMobManager::loadInterstitial)
      .op("showInterstitial", &AdMobManager::showInterstitial)
      .op("loadRewardVideo", &AdMobManager::loadRewardVideo)
      .op("showRewardVideo", &AdMobManager::showRewardVideo)
      .op("hideBannerAd", &AdMobManager::hideBannerAd)
      .op("destroyBannerAd", &AdMobManager::destroyBannerAd)
      .op("showBannerAdFlag", &AdMobManager::showBannerAdFlag)
      .classWide("_AdMobInstance", &AdMobManager::_AdMobInstance);
}

TB_COMPONENT(AdMobManager) { reflectAdMobManager(r); }

void AdMobManager::awake() {
  if (_AdMobInstance) {
    world().destroyNow(gameObject());
    return;
  }
  world().dontDestroyOnLoad(gameObject());
  _AdMobInstance = this;
}

void AdMobManager::start() {
  ads::MobileAds::initialize([](const ads::InitializationStatus&) {});
  loadRewardVideo();
  loadInterstitial();
  showBannerAd();
}

void AdMobManager::loadRewardVideo() {
  adloading::loadRewarded(*this, rewardBasedVideo, rewardVideoAdId, [this] { loadRewardVideo(); });
}

void AdMobManager::loadInterstitial() {
  adloading::loadInterstitial(*this, interstitial, interstitialAdId, [this] { loadInterstitial(); });
}

void AdMobManager::showInterstitial() {
  adloading::showInterstitial(interstitial, [this] { loadInterstitial(); });
  // Runs whether or not an interstitial was ready, so a due revive does not depend on an ad being
  // shown.
  reviveIfDue();
}

void AdMobManager::showRewardVideo() {
  // Clearing first keeps a plain request from paying a callback left by an earlier one.
  action = nullptr;
  if (rewardBasedVideo && rewardBasedVideo.canShowAd()) {
    // The handler looks up action when the reward arrives instead of capturing it now, so
    // showRewardVideoAction can still set it after this call.
    rewardBasedVideo.show(guard([this](const ads::Reward&) { onRewardEarned(); }));
    return;
  }
  loadRewardVideo();
  adloading::toastVideoUnavailable(*this);
}

void AdMobManager::showRewardVideoAction(std::function<void()> callback) {
  // The order matters: showRewardVideo clears action, so a callback stored before it would be
  // lost.
  showRewardVideo();
  action = std::move(callback);
}

void AdMobManager::onRewardEarned() {
  if (action) {
    // A copy: the callback may ask for another video, which replaces `action`.
    auto callback = action;
    callback();
  }
  reviveIfDue();
}

void AdMobManager::reviveIfDue() {
  if (!Revive) return;
  // Lowered before the call, so one raise gives at most one revive even if RewardVideo leads back
  // here. It is used up even when the button is gone.
  Revive = false;
  // A button of a scene that has been unloaded since: nothing to revive.
  if (Component* button = BTN.get())
    if (const OpInfo* op = button->type().findOp("RewardVideo")) op->call(*button, Value());
}

void AdMobManager::showBannerAd() {
  // Removes the previous banner before its handle is overwritten. isOnTop is read just below, so a
  // change to it takes effect only at the next showBannerAd.
  destroyBannerAd();
  Log::info("----showBannerAd---");
  bannerView =
      ads::BannerView(bannerAdId, ads::AdSize::Banner, isOnTop ? ads::AdPosition::Top : ads::AdPosition::Bottom);
  bannerView.loadAd(ads::AdRequest());
}

void AdMobManager::hideBannerAd() {
  Log::info("hideBannerAd");
  // The flag records the request and changes even when there is no banner to hide.
  isShowBanner = false;
  if (bannerView) bannerView.hide();
}

void AdMobManager::showBannerAdFlag() {
  Log::info("showBannerAd");
  isShowBanner = true;
  if (bannerView) bannerView.show();
}

void AdMobManager::destroyBannerAd() {
  Log::info("destroyBannerAd");
  isShowBanner = false;
  if (bannerView) bannerView.destroy();
  // Dropping the destroyed view's handle keeps later hide and show calls from reaching it.
  bannerView = {};
}

void AdMobManager::_ShowAndroidToastMessage(const std::string& message) { adloading::toast(*this, message); }

void AdMobManager::onGui() {
  if (!isDebug) return;
  struct DebugButton {
    float x, y;
    const char* label;
    void (AdMobManager::*op)();
  };
  // The buttons are 100 by 60: rows 80 apart leave gaps of 20, and columns at 20 and 200 leave 80.
  // Each entry must point to a member that takes no arguments and returns nothing.
  static constexpr DebugButton buttons[] = {
      {20, 0, "Load Full", &AdMobManager::loadInterstitial},   {20, 80, "Load Video", &AdMobManager::loadRewardVideo},
      {20, 160, "Show Banner", &AdMobManager::showBannerAd},   {200, 0, "Show Full", &AdMobManager::showInterstitial},
      {200, 80, "Show Video", &AdMobManager::showRewardVideo}, {200, 160, "Hide Banner", &AdMobManager::hideBannerAd},
  };
  for (const DebugButton& b : buttons)
    if (world().debugGui().button(b.x, b.y, 100, 60, b.label)) (this->*b.op)();
}

}  // namespace tb
