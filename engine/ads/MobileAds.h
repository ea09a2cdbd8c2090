#pragma once
// The mobile ads service client, in the shape the ad wrappers use: initialise,
// requests, banners, interstitial and rewarded ads with their events.
//
// This is a faithful simulation: no real ad network can run here, so the
// answers come from a simulated network (AdNetwork.h) configured by the "ads"
// settings block. As with a real SDK the network answers on its own thread;
// unlike the wrappers' expectation of handlers called on that thread, every
// callback and event here is handed to the main thread first (AdsService.h),
// so game code is only ever touched from the main thread.
//
// Handles are small values: an empty handle reads false, and a handle whose
// world is gone answers nothing and never crashes.
//
// Every handler given here is kept by the service, which outlives scenes: an
// answer may arrive after a scene load removed the component that asked. A
// handler that touches a component is wrapped with that component's guard()
// (Component.h), so that it does nothing once the component is gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace tb::ads {

namespace detail {
struct FullScreenState;
struct BannerState;
}  // namespace detail

class MobileAds {
 public:
  // The callback arrives on the main thread once the network is ready; loads
  // need not wait for it.
  static void initialize(std::function<void(const InitializationStatus&)> done);
};

class BannerView {
 public:
  BannerView() = default;
  // A banner at the top or bottom edge; it shows once it has loaded.
  BannerView(const std::string& unitId, AdSize size, AdPosition position);
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  // Removes it from the screen; the handle reads false afterwards.
  void destroy();
  explicit operator bool() const;

 private:
  std::shared_ptr<detail::BannerState> state_;
};

// What interstitial and rewarded ads share.
class FullScreenAd {
 public:
  explicit operator bool() const { return state_ != nullptr; }
  // True when the ad has loaded, was neither shown nor destroyed, and its
  // service is alive.
  bool canShowAd() const;
  void destroy();
  std::string responseInfo() const;
  void onAdFullScreenContentClosed(std::function<void()> handler);
  void onAdFullScreenContentFailed(std::function<void(const AdError&)> handler);

 protected:
  FullScreenAd() = default;
  explicit FullScreenAd(std::shared_ptr<detail::FullScreenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::FullScreenState> state_;
};

class InterstitialAd : public FullScreenAd {
 public:
  // The callback receives the ad (empty on failure) and the error (none on success).
  using LoadCallback = std::function<void(InterstitialAd ad, std::optional<AdError> error)>;
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback done);

  InterstitialAd() = default;
  // Shown full screen from the next frame; a show that cannot happen raises
  // the failed-to-open event.
  void show();

 private:
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(RewardedAd ad, std::optional<AdError> error)>;
  static void load(const std::string& unitId, const AdRequest& request, LoadCallback done);

  RewardedAd() = default;
  // `earned` runs once the video has played to its end.
  void show(std::function<void(const Reward&)> earned);

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace tb::ads
