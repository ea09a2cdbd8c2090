#pragma once
// What the three ad wrappers share: loading a full-screen ad into the
// wrapper's slot with the log lines support reads in a player's log, a fresh
// load after each close, and the toast shown when a video is asked for and
// none is ready.

#include <functional>
#include <string>

#include "engine/ads/MobileAds.h"
#include "engine/core/Component.h"

namespace tb::adloading {

// Loads `unitId` into `slot`, destroying what it held first. The load answer
// and the ad's close and failed-to-open handlers run only while `owner` lives
// (`slot` must live as long); once the loaded ad closes, `reload` asks for the
// next one.
void loadRewarded(const Component& owner, ads::RewardedAd& slot, const std::string& unitId,
                  std::function<void()> reload);
void loadInterstitial(const Component& owner, ads::InterstitialAd& slot, const std::string& unitId,
                      std::function<void()> reload);

// Shows the loaded interstitial; when none is ready, asks for one (`reload`)
// and logs that it was not ready.
void showInterstitial(ads::InterstitialAd& slot, const std::function<void()>& reload);

// The toast for a video that is not ready, worded by the network's reachability.
void toastVideoUnavailable(const Component& owner);
// A short toast on the activity's UI thread; nothing without an activity.
void toast(const Component& owner, const std::string& message);

}  // namespace tb::adloading
