// The juice-game ad wrapper over the simulated ads service, in process: the
// single instance, loads and reloads, the not-ready toasts, the reward
// callback and the revive, and the debug buttons.

#include <gtest/gtest.h>

#include "engine/ads/AdsService.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/io/StateDump.h"
#include "engine/services/ServicesModule.h"
#include "game/ads/AdMobManager.h"
#include "tests/support/TestWorld.h"

namespace tb {

// Stands in for the juice game-over button: records the wrapper's revive call.
class ReviveProbe : public Component {
 public:
  void RewardVideo() { ++revives; }
  int revives = 0;
};
// BTN is a plain Ref<Component>, so the wrapper cannot name this type. Registering the op gives it
// a name to call.
TB_COMPONENT(ReviveProbe) { r.op("RewardVideo", &ReviveProbe::RewardVideo); }

namespace test {
namespace {

constexpr const char* wrapperJson =
    R"({"name": "AdMobManager", "components": [{"type": "AdMobManager", "bannerAdId": "unit-banner",
        "interstitialAdId": "unit-inter", "rewardVideoAdId": "unit-video", "appId": "app"}]})";

class AdMob : public ::testing::Test {
 protected:
  AdMob() {
    // The wrapper's single instance is class-wide and would otherwise carry over from an earlier
    // test in the same process. The world already exists at this point, since members are built
    // before the constructor body runs.
    TypeRegistry::instance().resetClassWide();
    Log::clear();
    ServicesModule::Config config;
    config.activity = true;
    services.configure(config);
    ads::AdsSettings s;
    // The tests' waits rest on these times. A load takes 0.2 s, so half a second is enough to have
    // the ads ready, and a video pays after 0.5 s, so one second covers it. With 100 s until an ad
    // closes by itself, it is closeAd that ends one.
    s.loadLatency = 0.2f;
    s.rewardedSeconds = 0.5f;
    s.autoCloseSeconds = 100;
    services.ads().setSettings(s);
  }
  ~AdMob() override { TypeRegistry::instance().resetClassWide(); }

  AdMobManager& wrapper() {
    GameObject& o = tw.build(wrapperJson);
    return *o.getComponent<AdMobManager>();
  }
  ReviveProbe& probe() { return *tw.world().createObject("GameOver/Button").addComponent<ReviveProbe>(); }
  void setReachability(ReachabilitySetting r) {
    DeviceSettings d;
    d.reachability = r;
    services.setDevice(d);
  }
  void closeAd() {
    tw.world().input().scriptClicks.push_back("Ads/Close");
    tw.frames(1);
  }
  // Adding a half rounds to the nearest frame at 60 a second: 0.2 s is 12 frames and 0.1 s is 6.
  void seconds(float s) { tw.frames(static_cast<int>(s * 60 + 0.5f)); }
  std::vector<std::string> ops() {
    std::vector<std::string> out;
    // The dump is kept in a local because the loop walks an array inside it. A temporary would be
    // gone before the first pass.
    const Value root = dumpState(tw.world());
    for (const Value& e : root.find("ads")->asArray())
      out.push_back(e.find("op")->asString() + " " + e.find("kind")->asString());
    return out;
  }
  bool logged(LogLevel level, const std::string& message) {
    for (const LogEntry& e : Log::entries())
      if (e.level == level && e.message == message) return true;
    return false;
  }

  TestWorld tw;
  // This must stay below tw, as members are initialised in the order of declaration and the
  // reference is taken from tw's world.
  ServicesModule& services = tw.world().module<ServicesModule>();
};

TEST_F(AdMob, TheFirstInstanceSurvivesAndALaterCopyGoesAtOnceLeavingItsStateAlone) {
  AdMobManager& first = wrapper();
  seconds(0.5f);  // loaded
  ReviveProbe& button = probe();
  // The first instance is given a due revive, a button and a waiting callback, so that a copy
  // which overwrote any of them would be noticed.
  first.Revive = true;
  first.BTN = Ref<Component>(&button);
  first.showRewardVideoAction([] {});
  ASSERT_TRUE(first.hasAction());

  GameObject& copyObject = tw.build(wrapperJson);
  ObjectRef copy(&copyObject);
  EXPECT_FALSE(copy) << "the copy is removed at once, before its start step";
  EXPECT_EQ(AdMobManager::_AdMobInstance.get(), &first);
  EXPECT_TRUE(first.gameObject().survivesSceneLoad());
  EXPECT_TRUE(first.Revive);
  EXPECT_EQ(first.BTN.get(), &button);
  EXPECT_TRUE(first.hasAction());
  // Twelve more frames give a start step of the copy, if it had one, time to leave its requests in
  // the record.
  seconds(0.2f);
  // One start-up's loads only: the copy asked for nothing.
  const auto o = ops();
  EXPECT_EQ(std::count(o.begin(), o.end(), "request rewarded"), 1);
  EXPECT_EQ(std::count(o.begin(), o.end(), "request banner"), 1);
}

TEST_F(AdMob, AVideoThatIsNotReadyStartsALoadAndToastsByReachability) {
  struct Case {
    ReachabilitySetting reach;
    const char* toast;
  };
  const Case cases[] = {
      {ReachabilitySetting::None, "Reward Videois not available, please turn on your network!"},
      {ReachabilitySetting::Mobile, "Reward Video is not available, please try again later!"},
      {ReachabilitySetting::Local, "Reward Video is not available, please try again later!"},
  };
  AdMobManager& w = wrapper();
  tw.frames(1);  // started: the first loads are in flight, nothing is held yet
  // The three passes take two frames each, so with the frame above only 7 have run by the end. The
  // first loads need 12, so no video can become ready in between.
  for (const Case& c : cases) {
    setReachability(c.reach);
    // The count taken before the call is the index of the first record the call adds, which is why
    // the load is looked up there and not at the end.
    const auto before = ops().size();
    bool called = false;
    w.showRewardVideoAction([&] { called = true; });
    tw.frames(2);
    ASSERT_FALSE(services.android().shownToasts().empty());
    EXPECT_EQ(services.android().shownToasts().back(), c.toast);
    EXPECT_EQ(ops().at(before), "request rewarded");
    EXPECT_TRUE(w.hasAction()) << "the callback is kept even though no video was shown";
    EXPECT_FALSE(called);
  }
  w.showRewardVideo();
  EXPECT_FALSE(w.hasAction()) << "a later request drops it";
}

TEST_F(AdMob, AnEarnedRewardRunsTheCallbackThenTheReviveAndEveryCloseLoadsAgain) {
  AdMobManager& w = wrapper();
  seconds(0.5f);
  ReviveProbe& button = probe();
  std::vector<std::string> order;
  w.Revive = true;
  w.BTN = Ref<Component>(&button);
  w.showRewardVideoAction([&] { order.push_back("action"); });
  // 60 frames are twice the half second a video needs to pay. The ad is still open afterwards, so
  // the reward is seen to come before the close.
  seconds(1.0f);  // played long enough to pay
  EXPECT_EQ(order, std::vector<std::string>{"action"});
  EXPECT_EQ(button.revives, 1);
  EXPECT_FALSE(w.Revive);
  closeAd();
  seconds(0.1f);
  EXPECT_TRUE(logged(LogLevel::Info, "Rewarded Ad full screen content closed."));
  EXPECT_EQ(ops().back(), "request rewarded") << "a new video is asked for after the close";

  w.showInterstitial();
  tw.frames(2);
  EXPECT_TRUE(logged(LogLevel::Info, "Showing interstitial ad."));
  closeAd();
  seconds(0.1f);
  EXPECT_EQ(ops().back(), "request interstitial");
  // The earned reward lowered Revive, so closing the interstitial must not call the button a
  // second time.
  EXPECT_EQ(button.revives, 1) << "no revive was due";
}

TEST_F(AdMob, ADueReviveGoesOutWithTheNextInterstitialRequestUnlessItsButtonIsGone) {
  AdMobManager& w = wrapper();
  tw.frames(1);  // nothing loaded yet
  ReviveProbe& button = probe();
  w.Revive = true;
  w.BTN = Ref<Component>(&button);
  // The two requests treat a due revive differently. A rewarded video that is not ready leaves it
  // standing, while an interstitial request carries it out even when there is no ad to show.
  w.showRewardVideo();  // not ready: the revive stays due
  EXPECT_TRUE(w.Revive);
  w.showInterstitial();  // not ready either, but it settles the revive
  EXPECT_TRUE(logged(LogLevel::Error, "Interstitial ad is not ready yet."));
  EXPECT_EQ(button.revives, 1);
  EXPECT_FALSE(w.Revive);

  w.Revive = true;
  // BTN still refers to the button when it is destroyed. The frame lets the removal take effect,
  // and the next request must then lower the flag without making the call.
  tw.world().destroy(button.gameObject());
  tw.frames(1);
  w.showInterstitial();
  EXPECT_FALSE(w.Revive) << "lowered; the removed button is not touched";
}

TEST_F(AdMob, TheDebugButtonsAreDrawnOnlyWhenAskedAndBannersAreReplaced) {
  AdMobManager& w = wrapper();
  tw.frames(1);
  EXPECT_TRUE(tw.world().debugGui().buttons().empty());
  w.isDebug = true;
  // The button list is filled by a frame, so changing isDebug shows only after one has run.
  tw.frames(1);
  const auto& b = tw.world().debugGui().buttons();
  ASSERT_EQ(b.size(), 6u);
  // The layout is two columns, at x 20 and 200, with rows 80 apart. At a height of 60 that leaves
  // a gap of 20 between buttons.
  const std::pair<const char*, Vec2> expected[] = {{"Load Full", {20, 0}},     {"Load Video", {20, 80}},
                                                   {"Show Banner", {20, 160}}, {"Show Full", {200, 0}},
                                                   {"Show Video", {200, 80}},  {"Hide Banner", {200, 160}}};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(b[i].label, expected[i].first);
    EXPECT_EQ(Vec2(b[i].x, b[i].y), expected[i].second) << b[i].label;
    EXPECT_EQ(Vec2(b[i].width, b[i].height), Vec2(100, 60));
  }
  w.showBannerAd();
  const auto o = ops();
  // Guards the index below, which would wrap around on a shorter list.
  ASSERT_GE(o.size(), 2u);
  EXPECT_EQ(o[o.size() - 2], "destroy banner") << "the held banner goes before the next is made";
  EXPECT_EQ(o.back(), "request banner");
  w.hideBannerAd();
  EXPECT_FALSE(w.bannerShown());
  w.showBannerAdFlag();
  EXPECT_TRUE(w.bannerShown());
}

}  // namespace
}  // namespace test
}  // namespace tb
