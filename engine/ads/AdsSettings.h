#pragma once
// The simulated ad network's settings (the "ads" block of the settings file).

#include <string>

namespace tb::ads {

struct AdsSettings {
  double fillRate = 1.0;          // chance that a load is answered with an ad
  float loadLatency = 0.5f;       // seconds from a request to its answer
  float latencyJitter = 0.0f;     // up to this many seconds more, drawn per load
  double failToOpenRate = 0.0;    // chance that a show fails to open
  bool reachable = true;          // the ad servers answer (apart from the device's own reachability)
  float rewardedSeconds = 5.0f;   // length of a rewarded video: it pays once played this long
  float autoCloseSeconds = 6.0f;  // headless and autoplay: a full-screen ad closes itself this long after opening
  std::string rewardType = "coins";
  double rewardAmount = 1.0;

  template <class R>
  static void fields(R& r) {
    r("fillRate", &AdsSettings::fillRate)("loadLatency", &AdsSettings::loadLatency)(
        "latencyJitter", &AdsSettings::latencyJitter)("failToOpenRate", &AdsSettings::failToOpenRate)(
        "reachable", &AdsSettings::reachable)("rewardedSeconds", &AdsSettings::rewardedSeconds)(
        "autoCloseSeconds", &AdsSettings::autoCloseSeconds)("rewardType", &AdsSettings::rewardType)(
        "rewardAmount", &AdsSettings::rewardAmount);
  }
};

}  // namespace tb::ads
