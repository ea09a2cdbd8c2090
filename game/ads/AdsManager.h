#pragma once
// A self-contained ads wrapper that no other component calls: placed in a
// scene it loads a rewarded video and an interstitial at start, creates a
// full-width banner only when asked, and serves six debug buttons while
// isDebug is on. Through _AdMobInstance it offers rewarded videos with a
// callback, with or without a success result. The first instance survives
// scene loads; a later copy removes its object at once.
//
// Ids the scene leaves empty come from the "adsManager" settings block
// (AdsManagerDefaults.h). The ads client hands every callback to the main
// thread before it runs (engine/ads/MobileAds.h).

#include <functional>
#include <string>

#include "engine/ads/MobileAds.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class AdsManager : public Component {
 public:
  static Ref<AdsManager> _AdMobInstance;

  std::string bannerAdId;
  std::string interstitialAdId;
  std::string rewardVideoAdId;
  bool isDebug = false;
  bool isOnTop = false;
  std::string appId;  // read by no operation

  void showBannerAd();
  void loadInterstitial();
  void showInterstitial();
  void loadRewardVideo();
  void showRewardVideo(std::function<void()> callback);
  // True when a video is being shown; false when none was ready (a load is
  // started and a toast shown).
  bool showRewardVideoBool(std::function<void()> callback);
  void hideBannerAd();
  void destroyBannerAd();

  void awake() override;
  void start() override;
  void onGui() override;

 private:
  void _ShowAndroidToastMessage(const std::string& message);
  void showRewardVideoDebug() { showRewardVideo(nullptr); }

  ads::RewardedAd rewardBasedVideo;
  ads::InterstitialAd interstitial;
  ads::BannerView bannerView;
  std::function<void()> action;
};

}  // namespace tb
