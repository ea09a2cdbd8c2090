/*
 * Polls two class-wide values each frame, resetting each one as it reports it.
 */
#include "game/ads/Chartboost_Manager.h"

#include "engine/base/Log.h"

namespace tb {

int Chartboost_Manager::gameoverCounter = 0;
bool Chartboost_Manager::showChartboostTrigger = false;

TB_COMPONENT(Chartboost_Manager) {
  r.field("showCBInterstitialAfterXGO", &Chartboost_Manager::showCBInterstitialAfterXGO)
      .classWide("gameoverCounter", &Chartboost_Manager::gameoverCounter)
      .classWide("showChartboostTrigger", &Chartboost_Manager::showChartboostTrigger);
}

void Chartboost_Manager::update() {
  if (showChartboostTrigger) {
    showChartboostTrigger = false;
    Log::info("showChartboostTrigger----------");
  }
  // With the default threshold of 3, counts 0 to 2 wait and 3 resets to 0. A threshold of 0 or
  // less matches every frame.
  if (gameoverCounter >= showCBInterstitialAfterXGO) {
    gameoverCounter = 0;
    Log::info("ShowChartboostInterstitial----------");
  }
}

}  // namespace tb
