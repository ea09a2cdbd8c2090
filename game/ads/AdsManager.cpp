#include "game/ads/AdsManager.h"

#include <optional>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Reachability.h"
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
std::string errorText(const std::optional<ads::AdError>& error) { return error ? error->toString() : std::string(); }
void fillEmpty(std::string& id, const std::string& fallback) {
  if (id.empty()) id = fallback;
}
}  // namespace

void AdsManager::awake() {
  if (_AdMobInstance) {
    world().destroyNow(gameObject());
    return;
  }
  world().dontDestroyOnLoad(gameObject());
  _AdMobInstance = this;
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
  if (rewardBasedVideo) {
    rewardBasedVideo.destroy();
    rewardBasedVideo = {};
  }
  Log::info("Loading the rewarded ad.");
  ads::AdRequest request;
  Log::info("[" + rewardVideoAdId + "]");
  ads::RewardedAd::load(rewardVideoAdId, request, guard([this](ads::RewardedAd ad, std::optional<ads::AdError> error) {
                          if (!ad || error) {
                            Log::error("Rewarded ad failed to load an ad with error : " + errorText(error));
                            return;
                          }
                          Log::info("Rewarded ad loaded with response : " + ad.responseInfo());
                          rewardBasedVideo = ad;
                          ad.onAdFullScreenContentClosed(guard([this] {
                            Log::info("Rewarded Ad full screen content closed.");
                            loadRewardVideo();
                          }));
                          ad.onAdFullScreenContentFailed([](const ads::AdError& e) {
                            Log::error("Rewarded ad failed to open full screen content with error : " + e.toString());
                          });
                        }));
}

void AdsManager::loadInterstitial() {
  if (interstitial) {
    interstitial.destroy();
    interstitial = {};
  }
  Log::info("Loading the interstitial ad.");
  ads::AdRequest request;
  Log::info("[" + interstitialAdId + "]");
  ads::InterstitialAd::load(
      interstitialAdId, request, guard([this](ads::InterstitialAd ad, std::optional<ads::AdError> error) {
        if (!ad || error) {
          Log::error("interstitial ad failed to load an ad with error : " + errorText(error));
          return;
        }
        Log::info("Interstitial ad loaded with response : " + ad.responseInfo());
        interstitial = ad;
        ad.onAdFullScreenContentClosed(guard([this] {
          Log::info("Interstitial Ad full screen content closed.");
          loadInterstitial();
        }));
        ad.onAdFullScreenContentFailed([](const ads::AdError& e) {
          Log::error("Interstitial ad failed to open full screen content with error : " + e.toString());
        });
      }));
}

void AdsManager::showInterstitial() {
  if (interstitial && interstitial.canShowAd()) {
    Log::info("Showing interstitial ad.");
    interstitial.show();
  } else {
    loadInterstitial();
    Log::error("Interstitial ad is not ready yet.");
  }
}

void AdsManager::showRewardVideo(std::function<void()> callback) { showRewardVideoBool(std::move(callback)); }

bool AdsManager::showRewardVideoBool(std::function<void()> callback) {
  action = callback;
  if (rewardBasedVideo && rewardBasedVideo.canShowAd()) {
    // Each shown video pays the callback captured with it.
    rewardBasedVideo.show(guard([captured = std::move(callback)](const ads::Reward&) {
      if (captured) captured();
    }));
    return true;
  }
  loadRewardVideo();
  if (internetReachability() == Reachability::NotReachable)
    _ShowAndroidToastMessage("Reward Videois not available, please turn on your network!");
  else
    _ShowAndroidToastMessage("Reward Video is not available, please try again later!");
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

void AdsManager::_ShowAndroidToastMessage(const std::string& message) {
  auto activity = android::currentActivity();
  if (!activity) return;
  activity->runOnUiThread(guard([a = *activity, message] { android::Toast::makeText(a, message, 0).show(); }));
}

void AdsManager::onGui() {
  if (!isDebug) return;
  struct DebugButton {
    float x, y;
    const char* label;
    void (AdsManager::*op)();
  };
  static constexpr DebugButton buttons[] = {
      {20, 0, "Load Full", &AdsManager::loadInterstitial},        {20, 80, "Load Video", &AdsManager::loadRewardVideo},
      {20, 160, "Show Banner", &AdsManager::showBannerAd},        {200, 0, "Show Full", &AdsManager::showInterstitial},
      {200, 80, "Show Video", &AdsManager::showRewardVideoDebug}, {200, 160, "Hide Banner", &AdsManager::hideBannerAd},
  };
  for (const DebugButton& b : buttons)
    if (world().debugGui().button(b.x, b.y, 100, 60, b.label)) (this->*b.op)();
}

}  // namespace tb
