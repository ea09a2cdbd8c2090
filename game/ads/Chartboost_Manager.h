#pragma once
// A counter-and-trigger stub for an interstitial schedule: every frame it
// consumes showChartboostTrigger and compares gameoverCounter with the
// scene's threshold, and in both cases only logs. It calls no ads service,
// and nothing in the app raises the trigger or counts.

#include "engine/core/TypeInfo.h"

namespace tb {

class Chartboost_Manager : public Component {
 public:
  int showCBInterstitialAfterXGO = 3;
  static int gameoverCounter;
  static bool showChartboostTrigger;

  void update() override;

 private:
  [[maybe_unused]] bool cachingInterstitial = false;  // not used
};

}  // namespace tb
