/*
 * Sets up a world in which a reward panel can be driven from claim to payment without a real ad
 * network or device. Constructing a PanelWorld configures the services, starts the simulated clock
 * and builds the AdManager; a test then stores its saved times, builds a timer from the rewards
 * fixture and adds a panel. From there it acts through click and watchVideo, which run the frames
 * that let the result arrive, and reads the outcome by object path. The paths in the helpers and
 * tests have to match the names in the panels' JSON.
 */
#pragma once
// The two reward panels in an in-process world, with the knife-throw game's
// ads wrapper on a quick simulated network (videos load at once, pay after
// 0.1 s and close by their close button) and an Android activity for toasts.

#include <string>

#include "engine/ads/AdsService.h"
#include "engine/services/ServicesModule.h"
#include "game/ads/AdManager.h"
#include "game/ads/DailyRewardsInterface.h"
#include "game/ads/TimedRewardsInterface.h"
#include "tests/game/RewardsFixture.h"

namespace tb::test {

class PanelWorld {
 public:
  // Has to stay declared above services, whose initializer already reaches into this world.
  TestWorld tw;
  ServicesModule& services = tw.world().module<ServicesModule>();

  // The services are configured before the ad settings are applied, and the clock is set before
  // the first object is built. With fill false the fill rate is 0, so no video is ever offered.
  // The 100 s auto-close keeps a video open until the test closes it.
  explicit PanelWorld(const char* now, bool fill = true) {
    ServicesModule::Config config;
    config.activity = true;
    services.configure(config);
    ads::AdsSettings s;
    s.loadLatency = 0;
    s.rewardedSeconds = 0.1f;
    s.autoCloseSeconds = 100;
    s.fillRate = fill ? 1.0 : 0.0;
    services.ads().setSettings(s);
    startClock(tw, now);
    tw.build(R"({"name": "Ads", "components": [{"type": "AdManager", "BannerId": "b", "InterstitialId": "i",
                 "RewardId": "r"}]})");
  }

  // The ads service's own close button by its path; a panel's button as a tap would.
  void click(const std::string& path) {
    // The ad's close button is queued as a scripted click, which the frame at the end of this
    // method handles; a panel's button is clicked directly, and the frame then lets its effects
    // settle. An unknown path fails the test without ending it.
    if (path == "Ads/Close")
      tw.world().input().scriptClicks.push_back(path);
    else if (GameObject* o = tw.world().findByPath(path); o && o->getComponent<Button>())
      o->getComponent<Button>()->click();
    else
      ADD_FAILURE() << "no button at " << path;
    tw.frames(1);
  }
  GameObject* find(const char* path) { return tw.world().findByPath(path); }
  // The object and its Text have to exist, since neither lookup is checked.
  std::string text(const char* path) { return find(path)->getComponent<Text>()->text; }
  // False as well when the object itself is switched on but one of its parents is off.
  bool active(const char* path) { return find(path)->activeInHierarchy(); }
  const std::vector<std::string>& toasts() { return services.android().shownToasts(); }

  // Watches the video through: it pays after 0.1 s; its close button gives
  // the app its focus back.
  void watchVideo() {
    // These frames together have to last longer than the 0.1 s set in rewardedSeconds, or the
    // video would be closed before it has paid. Raise the count if that setting grows.
    tw.frames(12);
    click("Ads/Close");
    tw.frames(2);
  }

  // The component sits on the root and its canvas is a child, so hiding the canvas leaves the
  // panel running. Message starts inactive in the data, while List starts active and is expected
  // to be hidden by the panel itself.
  GameObject& timedPanel() {
    return tw.build(R"({"name": "TimedUI", "components": [{"type": "TimedRewardsInterface",
      "canvas": "TimedUI/Canvas", "buttonClaim": "TimedUI/Canvas/Claim", "textInfo": "TimedUI/Canvas/Info",
      "panelReward": "TimedUI/Message", "textReward": "TimedUI/Message/Text",
      "buttonCloseReward": "TimedUI/Message/Close", "imageRewardMessage": "TimedUI/Message/Picture",
      "panelAvailableRewards": "TimedUI/List", "rewardPrefab": {"template": "RewardEntry"},
      "rewardsGroup": "TimedUI/List/Group"}],
      "children": [
        {"name": "Canvas", "children": [{"name": "Claim", "components": [{"type": "Button"}]},
                                        {"name": "Info", "components": [{"type": "Text"}]}]},
        {"name": "Message", "active": false, "children": [
          {"name": "Text", "components": [{"type": "Text"}]}, {"name": "Picture", "components": [{"type": "Image"}]},
          {"name": "Close", "components": [{"type": "Button"}]}]},
        {"name": "List", "children": [{"name": "Group", "components": [{"type": "GridLayout"}]}]}]})");
  }

  // Claim and Close each sit inside a holder object of their own, and the panel gets references to
  // both the holder and the button. Days serves twice: as the group for the day entries and as the
  // content of the scroll view.
  GameObject& dailyPanel() {
    return tw.build(R"({"name": "DailyUI", "components": [{"type": "DailyRewardsInterface",
      "canvas": "DailyUI/Canvas", "dailyRewardPrefab": {"template": "DayEntry"},
      "panelReward": "DailyUI/Message", "textReward": "DailyUI/Message/Text",
      "buttonCloseReward": "DailyUI/Message/Close", "imageReward": "DailyUI/Message/Picture",
      "buttonClaimGo": "DailyUI/Canvas/ClaimGo", "buttonCloseGo": "DailyUI/Canvas/CloseGo",
      "buttonClaim": "DailyUI/Canvas/ClaimGo/Claim", "buttonClose": "DailyUI/Canvas/CloseGo/Close",
      "textTimeDue": "DailyUI/Canvas/Due", "dailyRewardsGroup": "DailyUI/Canvas/Scroll/Days",
      "scrollRect": "DailyUI/Canvas/Scroll"}],
      "children": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "ClaimGo", "children": [{"name": "Claim", "components": [{"type": "Button"}]}]},
          {"name": "CloseGo", "children": [{"name": "Close", "components": [{"type": "Button"}]}]},
          {"name": "Due", "components": [{"type": "Text"}]},
          {"name": "Scroll", "components": [{"type": "ScrollView", "content": "DailyUI/Canvas/Scroll/Days"}],
           "children": [{"name": "Days", "components": [{"type": "GridLayout"}]}]}]},
        {"name": "Message", "active": false, "children": [
          {"name": "Text", "components": [{"type": "Text"}]}, {"name": "Picture", "components": [{"type": "Image"}]},
          {"name": "Close", "components": [{"type": "Button"}]}]}]})");
  }
};

}  // namespace tb::test
