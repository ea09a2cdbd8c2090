#pragma once
// The knife-throw game's ads wrapper: one banner at the bottom edge that the
// game shows and hides with its panels, one interstitial (menu and restart),
// and one rewarded video whose reward callback comes with the request and
// whose success is returned. The first instance survives scene loads and is
// reached through _AdMobInstance; a later copy removes its object at once.
//
// The ads client hands every callback to the main thread before it runs (see
// engine/ads/MobileAds.h), so the handlers here and the callbacks they call
// never run on the network's thread.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/ads/MobileAds.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class AdManager : public Component {
 public:
  std::string BannerId;
  std::string InterstitialId;
  std::string RewardId;
  std::string AppId;
  // Declared for the game's pacing; no operation reads it.
  int showInterstitialEveryXGameover = 0;
  // Game overs of the knife-throw game in this app run; never reset or read here.
  static int gameoverCounter;
  static Ref<AdManager> _AdMobInstance;

  void showBannerAd();
  void loadRewardVideo();
  // True when a video is being shown; `action` then runs once it has paid.
  bool showRewardVideo(std::function<void()> action);
  void LoadInterstitial();
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void _ShowAndroidToastMessage(const std::string& message);

  ads::BannerView bannerViewVar;
  ads::InterstitialAd interstitial;
  // Kept with the wrapper's state; no operation reads them.
  [[maybe_unused]] int itemIDset = 0;
  [[maybe_unused]] int reward = 0;
  int counter = 0;
  ads::RewardedAd rewardBasedVideo;
  std::function<void()> action;
};

}  // namespace tb
