/*
 * Loads and shows ads through handles owned by the component, with ids taken from the scene or,
 * where those are empty, from settings. awake settles the surviving instance and completes its
 * ids, which start then uses to request the video and the interstitial. Both rewarded entry points
 * go through showRewardVideoBool, which binds the callback to the video being shown. The load
 * lambdas call the same load methods again, so later loads use the same ids and handles.
 */
#include "game/ads/AdsManager.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdLoading.h"
#include "game/ads/AdsManagerDefaults.h"

namespace tb {

Ref<AdsManager> AdsManager::_AdMobInstance;

TB_COMPONENT(AdsManager) {
  r.field("bannerAdId", &AdsManager::bannerAdId)
      .field("interstitialAdId", &AdsManager::interstitialAdId)
      .field("rewardVideoAdId", &AdsManager::rewardVideoAdId)
      .field("isDebug", &AdsManager::isDebug)
      .field("isOnTop", &AdsManager::isOnTop)
      .field("appId", &AdsManager::appId)
      .op("showBannerAd", &AdsManager::showBannerAd)
      .op("loadInterstitial", &AdsManager::loadInterstitial)
      .op("showInterstitial", &AdsManager::showInterstitial)
      .op("loadRewardVideo", &AdsManager::loadRewardVideo)
      .op("hideBannerAd", &AdsManager::hideBannerAd)
      .op("destroyBannerAd", &AdsManager::destroyBannerAd)
      .classWide("_AdMobInstance", &AdsManager::_AdMobInstance);
}

namespace {
// Replaces an id only when it is empty, so a scene can set some ids and take the others from
// settings.
void fillEmpty(std::string& id, const std::string& fallback) {
  if (id.empty()) id = fallback;
}
}  // namespace

void AdsManager::awake() {
  // A later copy stops here, before it reads the settings or replaces the registered instance.
  if (_AdMobInstance) {
    world().destroyNow(gameObject());
    return;
  }
  world().dontDestroyOnLoad(gameObject());
  _AdMobInstance = this;
  // The ids must be complete before start, whose first loads pass them to the ads client.
  const AdsManagerDefaults defaults = adsManagerDefaults(world());
  fillEmpty(appId, defaults.appId);
  fillEmpty(bannerAdId, defaults.bannerAdId);
  fillEmpty(interstitialAdId, defaults.interstitialAdId);
  fillEmpty(rewardVideoAdId, defaults.rewardVideoAdId);
}

void AdsManager::start() {
  ads::MobileAds::initialize([](const ads::InitializationStatus&) {});
  loadRewardVideo();
  loadInterstitial();
}

void AdsManager::loadRewardVideo() {
  adloading::loadRewarded(*this, rewardBasedVideo, rewardVideoAdId, [this] { loadRewardVideo(); });
}

void AdsManager::loadInterstitial() {
  adloading::loadInterstitial(*this, interstitial, interstitialAdId, [this] { loadInterstitial(); });
}

void AdsManager::showInterstitial() {
  adloading::showInterstitial(interstitial, [this] { loadInterstitial(); });
}

// For callers that do not need to know whether a video was shown; the result is dropped.
void AdsManager::showRewardVideo(std::function<void()> callback) { showRewardVideoBool(std::move(callback)); }

bool AdsManager::showRewardVideoBool(std::function<void()> callback) {
  // This must stay a copy: the same callback is moved into the handler below, and moving it here
  // would leave that handler with nothing to call.
  action = callback;
  if (rewardBasedVideo && rewardBasedVideo.canShowAd()) {
    // Each shown video pays the callback captured with it.
    rewardBasedVideo.show(guard([captured = std::move(callback)](const ads::Reward&) {
      // The debug button passes nullptr, which arrives here as an empty function that must not be
      // called.
      if (captured) captured();
    }));
    return true;
  }
  // With no video ready the callback is not invoked; the load only prepares for a later request,
  // which must bring its own callback.
  loadRewardVideo();
  adloading::toastVideoUnavailable(*this);
  return false;
}

void AdsManager::showBannerAd() {
  // A banner created earlier stays where the service has it.
  bannerView =
      ads::BannerView(bannerAdId, ads::AdSize::FullWidth, isOnTop ? ads::AdPosition::Top : ads::AdPosition::Bottom);
  bannerView.loadAd(ads::AdRequest::Builder().build());
}

void AdsManager::hideBannerAd() {
  if (bannerView) bannerView.hide();
}

void AdsManager::destroyBannerAd() {
  if (bannerView) bannerView.destroy();
}

void AdsManager::_ShowAndroidToastMessage(const std::string& message) { adloading::toast(*this, message); }

void AdsManager::onGui() {
  if (!isDebug) return;
  struct DebugButton {
    float x, y;
    const char* label;
    void (AdsManager::*op)();
  };
  // One table serves every button, so an entry needs a member without parameters. Show Video
  // therefore goes through showRewardVideoDebug, which supplies the empty callback.
  static constexpr DebugButton buttons[] = {
      {20, 0, "Load Full", &AdsManager::loadInterstitial},        {20, 80, "Load Video", &AdsManager::loadRewardVideo},
      {20, 160, "Show Banner", &AdsManager::showBannerAd},        {200, 0, "Show Full", &AdsManager::showInterstitial},
      {200, 80, "Show Video", &AdsManager::showRewardVideoDebug}, {200, 160, "Hide Banner", &AdsManager::hideBannerAd},
  };
  for (const DebugButton& b : buttons)
    if (world().debugGui().button(b.x, b.y, 100, 60, b.label)) (this->*b.op)();
}

}  // namespace tb
