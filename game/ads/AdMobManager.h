#pragma once
// The app's main ads wrapper: one banner, one interstitial and one rewarded
// video for the whole run, shared by both games. The first instance created
// survives every scene load and registers as `_AdMobInstance`; a later copy
// destroys its object at once, before its start step. Full-screen ads are
// reloaded after each close; asking for a video that is not ready starts a
// load and shows a toast.
//
// Rewards go out by callback only: `showRewardVideoAction(action)` stores the
// caller's callback, which the earned reward invokes (callers only raise a
// flag there and act on it in their focus step). A raised `Revive` makes the
// wrapper call RewardVideo on the juice game-over button in `BTN` at the next
// earned reward or interstitial request.
//
// The ads client hands every load result, event and reward to the main
// thread before it reaches the wrapper, so no handler here ever runs beside
// game code.

#include <functional>
#include <string>

#include "engine/ads/MobileAds.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class AdMobManager : public Component {
 public:
  static Ref<AdMobManager> _AdMobInstance;

  std::string bannerAdId;
  std::string interstitialAdId;
  std::string rewardVideoAdId;
  std::string appId;  // read by no operation; kept with the other ids
  bool isDebug = false;
  bool isOnTop = false;

  // The juice game-over button whose RewardVideo a due revive calls. Held as
  // a plain component handle and called by its operation's name, so that the
  // wrapper does not depend on the juice game (the knife-throw game uses it
  // too).
  Ref<Component> BTN;
  bool Revive = false;

  void awake() override;
  void start() override;
  void onGui() override;

  void showBannerAd();
  void loadInterstitial();
  void showInterstitial();
  void loadRewardVideo();
  void showRewardVideo();
  void showRewardVideoAction(std::function<void()> callback);
  void hideBannerAd();
  void destroyBannerAd();
  void showBannerAdFlag();

  bool hasAction() const { return static_cast<bool>(action); }
  bool bannerShown() const { return isShowBanner; }

 private:
  friend void reflectAdMobManager(Reflect<AdMobManager>&);
  void _ShowAndroidToastMessage(const std::string& message);
  void onRewardEarned();
  void reviveIfDue();

  static ads::RewardedAd rewardBasedVideo;
  static ads::BannerView bannerView;
  static ads::InterstitialAd interstitial;

  std::function<void()> action;
  bool isShowBanner = true;
};

}  // namespace tb
