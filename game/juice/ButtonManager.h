#pragma once
// The juice scene's button handler: one instance on every button, each click
// bound to one operation. Level-end buttons (game over: NoThanks, WatchVideo;
// level complete: NextLevel, nextNoThanks), the exit menu (ExitYes, ExitNo)
// and the knife menu (KnifeCustomize, KnifeCustomizeBack, KnifeSelect).
//
// The operations find their panels by tree position from the button B:
//   level-end buttons: B's parent is the panel, B's grandparent plays the click;
//   exit-menu buttons: B's grandparent is the menu, its parent plays the click;
//   knife entries: see KnifeSel.h.
// Every instance also watches the back key (closes the knife menu it opened)
// and the delete key (wipes the saved progress).

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class ButtonManager : public Component {
 public:
  ObjectRef KnifeSel;  // the knife menu that KnifeCustomize opens

  void update() override;
  void onFocus(bool gained) override;
  bool validate(LoadContext& ctx) const override;

  void NoThanks();
  void WatchVideo();
  void RewardVideo();
  void NextLevel();
  void nextNoThanks();
  void autoLoadNext();
  void ExitNo();
  void ExitYes();

  void KnifeCustomize();
  void KnifeCustomizeBack();
  void KnifeSelect();

  static int interstitialCount() { return maxAds; }
  bool rewardDue() const { return isReward; }

 private:
  friend void reflectButtonManager(Reflect<ButtonManager>&);
  void toMenuState();
  void unlockEntry();
  void selectEntry();
  void refreshEntries();
  void placeUnlockEffect();

  bool knifeMenAct = false;
  static int maxAds;  // NoThanks presses since the last interstitial request
  bool isReward = false;
};

}  // namespace tb
