#pragma once
// The ids AdsManager falls back to where its scene leaves one empty: the
// "adsManager" block of the settings file. The built-in values are
// placeholders, never an ads account's real ids; a build that ships sets its
// own in the settings file.

#include <string>

namespace tb {

class World;

struct AdsManagerDefaults {
  std::string appId = "placeholder-app-id";
  std::string bannerAdId = "placeholder-banner-id";
  std::string interstitialAdId = "placeholder-interstitial-id";
  std::string rewardVideoAdId = "placeholder-rewarded-id";

  template <class R>
  static void fields(R& r) {
    r("appId", &AdsManagerDefaults::appId)("bannerAdId", &AdsManagerDefaults::bannerAdId)(
        "interstitialAdId", &AdsManagerDefaults::interstitialAdId)("rewardVideoAdId",
                                                                   &AdsManagerDefaults::rewardVideoAdId);
  }
};

AdsManagerDefaults adsManagerDefaults(const World& world);

}  // namespace tb
