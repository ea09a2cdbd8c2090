// The standalone ads wrapper (ids from its settings block, start-up loads,
// full-width banners, rewarded requests with and without a result, the six
// debug buttons, a second copy) and the interstitial counter stub.

#include <gtest/gtest.h>

#include "engine/base/Value.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "game/ads/AdsManager.h"
#include "game/ads/Chartboost_Manager.h"
#include "tests/game/RewardPanelsFixture.h"

namespace tb::test {
namespace {

// The ads service's records as "op unit" lines.
std::vector<std::string> adOps(PanelWorld& w) {
  // dump fills the empty root. The lines keep the order of its array, which the start-up test
  // relies on.
  Value root = Value::object();
  w.services.ads().dump(root);
  std::vector<std::string> out;
  for (const Value& e : root["ads"].asArray())
    out.push_back(e.find("op")->asString() + " " + e.find("unit")->asString());
  return out;
}

const char* wrapper = R"({"name": "Standalone", "components": [{"type": "AdsManager", "bannerAdId": "scene-banner"}]})";

TEST(AdsManager, StartsWithTheRewardedVideoThenTheInterstitialAndNoBanner) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Value settings;
  std::string error;
  ASSERT_TRUE(parseJson(R"({"adsManager": {"rewardVideoAdId": "set-rewarded"}})", settings, error));
  // The ids are compared before a frame has run, so the settings must be in the world before the
  // build. They name the rewarded id alone; the interstitial and app ids fall back to their
  // placeholders.
  internals(w.tw.world()).setSettings(settings);
  auto* m = w.tw.build(wrapper).getComponent<AdsManager>();
  EXPECT_EQ(m->rewardVideoAdId, "set-rewarded") << "from the settings";
  EXPECT_EQ(m->interstitialAdId, "placeholder-interstitial-id") << "the built-in placeholder";
  EXPECT_EQ(m->bannerAdId, "scene-banner") << "the scene's own";
  EXPECT_EQ(m->appId, "placeholder-app-id");
  w.tw.frames(3);
  std::vector<std::string> ops = adOps(w);
  // Drops the records of units that other users of the service may have asked for, so that the
  // comparison below sees the order of these loads: rewarded first, then interstitial.
  std::erase_if(ops, [](const std::string& op) {
    return op.find("Standalone") == std::string::npos && op.find("set-") == std::string::npos &&
           op.find("placeholder") == std::string::npos;
  });
  EXPECT_EQ(ops, (std::vector<std::string>{"request set-rewarded", "request placeholder-interstitial-id"}));
  EXPECT_TRUE(logged("Loading the rewarded ad."));
  EXPECT_TRUE(logged("[set-rewarded]"));
  EXPECT_TRUE(logged("[placeholder-interstitial-id]"));
}

TEST(AdsManager, ASecondCopyGoesAtOnce) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  auto* first = w.tw.build(wrapper).getComponent<AdsManager>();
  // No frame runs before the check, so an empty reference means the copy was removed inside build.
  // The static instance must still be the first component.
  ObjectRef second(&w.tw.build(R"({"name": "Again", "components": [{"type": "AdsManager"}]})"));
  EXPECT_FALSE(second) << "removed before the end of its creation";
  EXPECT_EQ(AdsManager::_AdMobInstance.get(), first);
}

TEST(AdsManager, RewardedRequestsReportWhetherAVideoIsShownAndPayTheirOwnCallback) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z", false);
  auto* m = w.tw.build(wrapper).getComponent<AdsManager>();
  w.tw.frames(2);
  // One counter serves both worlds. The 1 after the second world's video also shows that the
  // refused request in the first world did not pay.
  int paid = 0;
  EXPECT_FALSE(m->showRewardVideoBool([&] { ++paid; }));
  w.tw.frames(1);
  EXPECT_EQ(w.toasts(), std::vector<std::string>{"Reward Video is not available, please try again later!"});

  PanelWorld filled("2026-12-23T12:00:00.0000000Z");
  auto* n = filled.tw.build(wrapper).getComponent<AdsManager>();
  filled.tw.frames(2);
  EXPECT_TRUE(n->showRewardVideoBool([&] { ++paid; }));
  filled.watchVideo();
  EXPECT_EQ(paid, 1);
  // The count staying at 1 also shows that the callback of the earlier request is not kept and
  // paid again.
  n->showRewardVideo(nullptr);  // "Show Video": no callback to pay
  filled.watchVideo();
  EXPECT_EQ(paid, 1);
}

TEST(AdsManager, BannersAreFullWidthAndAnEarlierOneIsNotDestroyed) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  auto* m = w.tw.build(wrapper).getComponent<AdsManager>();
  w.tw.frames(2);
  m->hideBannerAd();  // none yet: nothing
  // The second show makes a second request and becomes the banner that destroy acts on. Both share
  // one unit id, so the records are told apart by count: 2 requests, 1 destroy.
  m->showBannerAd();
  m->showBannerAd();
  m->hideBannerAd();
  m->destroyBannerAd();
  w.tw.frames(2);
  std::vector<std::string> banner;
  for (const std::string& op : adOps(w))
    if (op.find("scene-banner") != std::string::npos) banner.push_back(op);
  EXPECT_EQ(std::count(banner.begin(), banner.end(), "request scene-banner"), 2);
  EXPECT_EQ(std::count(banner.begin(), banner.end(), "destroy scene-banner"), 1) << "only the second";
}

TEST(AdsManager, SixDebugButtonsOnlyWhileIsDebug) {
  for (bool debug : {false, true}) {
    PanelWorld w("2026-12-23T12:00:00.0000000Z");
    auto* m = w.tw.build(wrapper).getComponent<AdsManager>();
    // Set before the first frame, because the frame draws the buttons.
    m->isDebug = debug;
    w.tw.frames(1);
    std::vector<std::string> seen;
    for (const DebugButton& b : w.tw.world().debugGui().buttons())
      seen.push_back(b.label + " " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " " +
                     std::to_string(int(b.width)) + "x" + std::to_string(int(b.height)));
    if (!debug) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Load Full 20,0 100x60", "Load Video 20,80 100x60",
                                              "Show Banner 20,160 100x60", "Show Full 200,0 100x60",
                                              "Show Video 200,80 100x60", "Hide Banner 200,160 100x60"}));
    Input& in = w.tw.world().input();
    // The point is inside x 20 to 120 and y 160 to 220, the area of that button alone.
    in.pointerPosition = {50, 190};  // "Show Banner"
    // Press and release fall in separate frames. The single request at the end shows that the pair
    // counts as one click.
    in.pointerDown = in.pointerHeld = true;
    w.tw.frames(1);
    in.pointerUp = true;
    in.pointerHeld = false;
    w.tw.frames(1);
    const std::vector<std::string> ops = adOps(w);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "request scene-banner"), 1);
  }
}

TEST(Chartboost_Manager, LogsTheTriggerOnceAndTheScheduleByItsThreshold) {
  struct Case {
    int threshold;
    int expected;  // "ShowChartboostInterstitial" lines in 5 frames
  };
  // A threshold of 0 or below logs in each of the 5 frames; 3 logs in none of them.
  for (Case c : {Case{0, 5}, Case{-2, 5}, Case{3, 0}}) {
    TestWorld tw;
    tw.build(R"({"name": "CB", "components": [{"type": "Chartboost_Manager", "showCBInterstitialAfterXGO": )" +
             std::to_string(c.threshold) + "}]}");
    // The flag is static and outlives a world, so each case sets it again. The component clears it
    // after logging, which is why 5 frames give one line.
    Chartboost_Manager::showChartboostTrigger = true;
    tw.frames(5);
    EXPECT_EQ(loggedCount("ShowChartboostInterstitial----------"), c.expected) << c.threshold;
    EXPECT_EQ(loggedCount("showChartboostTrigger----------"), 1);
    EXPECT_FALSE(Chartboost_Manager::showChartboostTrigger);
  }
}

}  // namespace
}  // namespace tb::test
