/*
 * Runs a banner, an interstitial and a rewarded video through the ads client for one surviving
 * component. awake decides which instance stays, then start initialises the client, requests both
 * full-screen ads and puts up the banner. The load methods, and ShowInterstitial too, hand the
 * adloading helpers a lambda that calls the matching load method, so a reload takes the same path
 * as the first load. A rewarded request either shows the ready video with its own callback or
 * starts a load and returns false.
 */
#include "game/ads/AdManager.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/core/World.h"
#include "game/ads/AdLoading.h"

namespace tb {

int AdManager::gameoverCounter = 0;
Ref<AdManager> AdManager::_AdMobInstance;

TB_COMPONENT(AdManager) {
  r.field("BannerId", &AdManager::BannerId)
      .field("InterstitialId", &AdManager::InterstitialId)
      .field("RewardId", &AdManager::RewardId)
      .field("AppId", &AdManager::AppId)
      .field("showInterstitialEveryXGameover", &AdManager::showInterstitialEveryXGameover)
      .classWide("gameoverCounter", &AdManager::gameoverCounter)
      .classWide("_AdMobInstance", &AdManager::_AdMobInstance)
      .op("showBannerAd", &AdManager::showBannerAd)
      .op("loadRewardVideo", &AdManager::loadRewardVideo)
      .op("LoadInterstitial", &AdManager::LoadInterstitial)
      .op("ShowInterstitial", &AdManager::ShowInterstitial)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("HideBanner", &AdManager::HideBanner)
      .op("DestroyBanner", &AdManager::DestroyBanner);
}

namespace {
// A double in its shortest round-trip text form ("1", "2.5").
std::string numberText(double v) {
  char buf[32];
  // Infinity and NaN skip shortestText. They, and a null result from it, fall back to
  // std::to_string, which would write 2.5 as "2.500000".
  char* end = std::isfinite(v) ? shortestText(buf, buf + sizeof buf, v) : nullptr;
  return end ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void AdManager::awake() {
  // The instance already registered wins. The duplicate returns before it can replace
  // _AdMobInstance or mark its object to outlive the scene.
  if (_AdMobInstance) {
    world().destroyNow(gameObject());
    return;
  }
  world().dontDestroyOnLoad(gameObject());
  _AdMobInstance = this;
}

void AdManager::onDestroy() {
  // A duplicate removed in awake must not unregister the surviving instance, so the reference is
  // cleared only by the component it points to.
  if (_AdMobInstance.get() == this) _AdMobInstance.reset();
  if (bannerViewVar) bannerViewVar.destroy();
}

void AdManager::start() {
  ads::MobileAds::initialize([](const ads::InitializationStatus&) {});
  counter = 0;
  LoadInterstitial();
  loadRewardVideo();
  showBannerAd();
}

void AdManager::loadRewardVideo() {
  adloading::loadRewarded(*this, rewardBasedVideo, RewardId, [this] { loadRewardVideo(); });
}

void AdManager::LoadInterstitial() {
  adloading::loadInterstitial(*this, interstitial, InterstitialId, [this] { LoadInterstitial(); });
}

void AdManager::ShowInterstitial() {
  adloading::showInterstitial(interstitial, [this] { LoadInterstitial(); });
}

bool AdManager::showRewardVideo(std::function<void()> callback) {
  // Copied, not moved, because the callback itself is moved into the reward handler below.
  action = callback;
  if (rewardBasedVideo && rewardBasedVideo.canShowAd()) {
    // Each shown video pays the callback it was asked with, whatever later
    // requests store in `action`.
    rewardBasedVideo.show(guard([captured = std::move(callback)](const ads::Reward& r) {
      Log::info("Rewarded ad rewarded the user. Type: " + r.type + ", amount: " + numberText(r.amount) + ".");
      // An empty callback is allowed: the reward is then only logged.
      if (captured) captured();
    }));
    return true;
  }
  loadRewardVideo();
  adloading::toastVideoUnavailable(*this);
  return false;
}

void AdManager::showBannerAd() {
  // The old banner goes first, since assigning the new view replaces the handle needed to destroy
  // it.
  if (bannerViewVar) bannerViewVar.destroy();
  Log::info("---showBannerAd---");
  bannerViewVar = ads::BannerView(BannerId, ads::AdSize::Banner, ads::AdPosition::Bottom);
  bannerViewVar.loadAd(ads::AdRequest());
  Log::info("[" + AppId + "]");
  Log::info("[" + BannerId + "]");
}

void AdManager::ShowBanner() {
  if (bannerViewVar) bannerViewVar.show();
}

void AdManager::HideBanner() {
  if (bannerViewVar) bannerViewVar.hide();
}

void AdManager::DestroyBanner() {
  if (bannerViewVar) bannerViewVar.destroy();
}

void AdManager::_ShowAndroidToastMessage(const std::string& message) { adloading::toast(*this, message); }

}  // namespace tb
