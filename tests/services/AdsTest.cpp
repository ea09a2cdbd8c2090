/*
 * Drives the simulated ad network through the same handles a game holds, inside a TestWorld that
 * is stepped frame by frame at 60 frames a second. A load or a show only takes effect in a later
 * frame, so the tests request, step, and then look at callbacks, overlays, focus events and the
 * dump. Times are counted in frames: the fixture's latency of 0.5 s means an answer in frame 30.
 * Full-screen ads are closed by a scripted click, by the pointer, or by their own timer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/ads/MobileAds.h"
#include "engine/core/TypeInfo.h"
#include "engine/io/StateDump.h"
#include "engine/services/ServicesModule.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using namespace tb::ads;

// What game code sees: focus changes, taps, and the ad events in order.
class Watcher : public Component {
 public:
  // Tests push their own entries here too, such as "closed", so that one list shows the order of
  // ad callbacks against focus changes and taps.
  std::vector<std::string> seen;
  void onFocus(bool gained) override { seen.push_back(gained ? "gained" : "lost"); }
  void update() override {
    // Reads the press as game code would, so a press that an open ad has taken leaves no entry.
    if (world().input().pointerDown) seen.push_back("tap");
  }
};
}  // namespace
}  // namespace tb::test

// A reflection list is written at global scope or in namespace tb.
using tb::test::Watcher;
// The list is empty because the tests read seen through a pointer, not through reflection.
TB_COMPONENT(Watcher) {}

namespace tb::test {
namespace {

// Shared by the plain tests and, as a base class, by both parameterised suites below. Each test
// gets a fresh world, so settings changed in one do not reach the next.
class Ads : public ::testing::Test {
 public:
  // Must stay the first member: services and watcher are initialised from it, and members are
  // built in the order they are declared.
  TestWorld tw;
  ServicesModule& services = tw.world().module<ServicesModule>();
  Watcher* watcher = tw.world().createObject("W").addComponent<Watcher>();

  Ads() {
    services.configure({});
    AdsSettings s;
    s.loadLatency = 0.5f;
    // Far longer than the longest watch below, 30 s, so an ad stays open until a test closes it or
    // lowers this value.
    s.autoCloseSeconds = 100;
    services.ads().setSettings(s);
  }
  // Edits a copy of the current settings and sets it back whole, so the fields a test does not
  // touch, such as the 0.5 s latency, keep their values.
  void change(const std::function<void(AdsSettings&)>& edit) {
    AdsSettings s = services.ads().settings();
    edit(s);
    services.ads().setSettings(s);
  }
  void setReachability(ReachabilitySetting r) {
    // Starts from default device settings, so any other device field goes back to its default as
    // well.
    DeviceSettings d;
    d.reachability = r;
    services.setDevice(d);
  }
  // Loads an ad and steps the world until it arrives. The limit of 60 frames is 1 s, twice the
  // fixture's latency; a test that raises the latency to a second or more has to raise the limit
  // too, as the callback writes to the local held.
  template <class Ad>
  Ad loaded(const std::string& unit) {
    Ad held;
    Ad::load(unit, AdRequest(), [&](Ad ad, std::optional<AdError>) { held = ad; });
    for (int i = 0; i < 60 && !held; ++i) tw.frames(1);
    EXPECT_TRUE(held) << unit;
    return held;
  }
  // Queues the click and runs the one frame that handles it, so its effect can be checked on
  // return.
  void click(const char* path) {
    tw.world().input().scriptClicks.push_back(path);
    tw.frames(1);
  }
  // Gives each ad entry of the dump as "op kind unit", for example "show interstitial inter-unit",
  // in the order of the dump.
  std::vector<std::string> dumpedOps() {
    Value root = dumpState(tw.world());
    std::vector<std::string> ops;
    for (const Value& e : root.find("ads")->asArray())
      ops.push_back(e.find("op")->asString() + " " + e.find("kind")->asString() + " " + e.find("unit")->asString());
    return ops;
  }
};

// Collects the thread id of every callback in ranOn, then compares each with the test's own
// thread. The count matters as much as the ids: a callback that never ran would otherwise go
// unnoticed.
TEST_F(Ads, EveryCallbackRunsOnTheMainThreadAfterTheNetworkRaisedItOnItsOwn) {
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  auto note = [&] { ranOn.push_back(std::this_thread::get_id()); };
  MobileAds::initialize([&](const InitializationStatus& s) {
    EXPECT_TRUE(s.ready);
    note();
  });
  RewardedAd held;
  RewardedAd::load("rewarded-1", AdRequest(), [&](RewardedAd ad, std::optional<AdError> e) {
    EXPECT_FALSE(e.has_value());
    held = ad;
    note();
  });
  // An empty unit id is answered with an error, but it is answered, so this load still adds one to
  // the count.
  InterstitialAd::load("", AdRequest::Builder().addKeyword("fruit").build(),
                       [&](InterstitialAd, std::optional<AdError>) { note(); });
  for (int i = 0; i < 60 && !held; ++i) tw.frames(1);
  ASSERT_TRUE(held);
  EXPECT_NE(held.responseInfo().find("rewarded-1"), std::string::npos);
  held.onAdFullScreenContentClosed(note);
  held.onAdFullScreenContentFailed([&](const AdError&) { note(); });
  held.show([&](const Reward& r) {
    EXPECT_EQ(r.type, "coins");
    note();
  });
  held.show([&](const Reward&) { note(); });  // a second show fails to open
  // The rewarded video lasts 5 s, which is 300 frames; the two extra leave room for the ad to open
  // and the reward to arrive.
  tw.frames(5 * 60 + 2);
  click("Ads/Close");
  tw.frames(1);
  EXPECT_EQ(ranOn.size(), 6u);  // initialise, two loads, failed to open, reward, closed
  for (auto id : ranOn) EXPECT_EQ(id, main);
  // A default-constructed id stands for no thread, so this line proves that something was raised
  // and the next that it happened off the main thread.
  EXPECT_NE(services.ads().lastRaiseThread(), std::thread::id());
  EXPECT_NE(services.ads().lastRaiseThread(), main);
}

struct LoadCase {
  const char* name;
  // May be null, for a case that runs on the fixture's settings as they are.
  std::function<void(Ads&)> setUp;
  std::string unit;
  int arrivesInFrame;  // 1: the first frame after the request
  std::string error;   // empty: an ad
  // GoogleTest finds this by name and prints the case's name instead of its raw bytes.
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

// Takes WithParamInterface rather than TestWithParam, because Ads already brings in the
// ::testing::Test base.
class AdLoad : public Ads, public ::testing::WithParamInterface<LoadCase> {};

// Pins the answer to one exact frame. For "filled", 29 frames must pass with frame still 0, and
// the 30th must set it to 30. Where the answer is due in frame 1, the first step runs no frames at
// all.
TEST_P(AdLoad, AnswersAfterItsLatencyWithAnAdOrAnError) {
  const LoadCase& c = GetParam();
  if (c.setUp) c.setUp(*this);
  int frame = 0;
  bool gotAd = false;
  std::optional<AdError> error;
  InterstitialAd::load(c.unit, AdRequest(), [&](InterstitialAd ad, std::optional<AdError> e) {
    frame = static_cast<int>(tw.world().time().frameCount);
    gotAd = static_cast<bool>(ad);
    error = e;
  });
  tw.frames(c.arrivesInFrame - 1);
  EXPECT_EQ(frame, 0) << "answered too early";
  tw.frames(1);
  EXPECT_EQ(frame, c.arrivesInFrame);
  EXPECT_EQ(gotAd, c.error.empty());
  if (!c.error.empty()) {
    // Stops here when there is no error, since the next line dereferences it.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->toString().find(c.error), std::string::npos) << error->toString();
  }
}

// A fill, a no-fill and a silent server all take the full latency, 0.5 s or 30 frames. With
// jitter, a tiny extra delay carries the answer just past that frame into the 31st. Having no
// network or an empty unit id is known at once, so those two answer in the first frame.
INSTANTIATE_TEST_SUITE_P(
    Table, AdLoad,
    ::testing::Values(
        LoadCase{"filled", nullptr, "unit", 30, ""},
        LoadCase{"jitter", [](Ads& a) { a.change([](AdsSettings& s) { s.latencyJitter = 0.0001f; }); }, "unit", 31, ""},
        LoadCase{"no_fill", [](Ads& a) { a.change([](AdsSettings& s) { s.fillRate = 0; }); }, "unit", 30, "No fill"},
        LoadCase{"server_down", [](Ads& a) { a.change([](AdsSettings& s) { s.reachable = false; }); }, "unit", 30,
                 "did not answer"},
        LoadCase{"no_network", [](Ads& a) { a.setReachability(ReachabilitySetting::None); }, "unit", 1,
                 "not connected to the internet"},
        LoadCase{"empty_unit", nullptr, "", 1, "ad unit id is empty"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// The fill decisions of a run depend only on its seed.
std::vector<bool> fills(std::uint64_t seed) {
  TestWorld tw;
  auto& services = tw.world().module<ServicesModule>();
  ServicesModule::Config config;
  config.seed = seed;
  services.configure(config);
  AdsSettings s;
  s.fillRate = 0.5;
  // With no latency, all 200 answers arrive in the single frame run below.
  s.loadLatency = 0;
  services.ads().setSettings(s);
  std::vector<bool> out;
  for (int i = 0; i < 200; ++i)
    RewardedAd::load("u", AdRequest(), [&](RewardedAd ad, std::optional<AdError>) { out.push_back(bool(ad)); });
  tw.world().random().range(0, 100);  // the game's draws do not move the network's
  tw.frames(1);
  return out;
}

// At a rate of 0.5, about 100 of the 200 requests should fill. The standard deviation is about 7,
// so the bounds of 70 and 130 lie some four deviations out, and with a fixed seed the count is the
// same in every run.
TEST(AdFillRate, IsHonouredAndDeterministicUnderTheSeed) {
  const std::vector<bool> a = fills(7), b = fills(7), c = fills(8);
  ASSERT_EQ(a.size(), 200u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  const auto filled = std::count(a.begin(), a.end(), true);
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
}

struct WatchCase {
  const char* name;
  float closeAfter;  // seconds of the video watched before the close button
  int rewards;
  friend void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedWatch : public Ads, public ::testing::WithParamInterface<WatchCase> {};

// Closes the ad after a set time and counts rewards and closings. Whatever the time, the closed
// callback runs once; only the reward depends on how long the video ran.
TEST_P(RewardedWatch, PaysOnceWhenPlayedToTheEndAndNothingWhenClosedEarly) {
  RewardedAd ad = loaded<RewardedAd>("reward-unit");
  int rewards = 0, closed = 0;
  ad.onAdFullScreenContentClosed([&] { ++closed; });
  ad.show([&](const Reward& r) {
    EXPECT_EQ(r.amount, 1.0);
    ++rewards;
  });
  // The ad is spent as soon as show is called, a frame before it appears on the screen.
  EXPECT_FALSE(ad.canShowAd());
  tw.frames(1);
  ASSERT_TRUE(services.ads().showingFullScreen());
  ASSERT_EQ(tw.world().overlays().screens.size(), 1u);
  EXPECT_EQ(tw.world().overlays().screens[0].body, "Reward in 5 s");
  tw.frames(static_cast<int>(GetParam().closeAfter * 60));
  click("Ads/Close");
  tw.frames(3);
  EXPECT_FALSE(services.ads().showingFullScreen());
  EXPECT_TRUE(tw.world().overlays().screens.empty());
  EXPECT_EQ(rewards, GetParam().rewards);
  EXPECT_EQ(closed, 1);
  ad.show([&](const Reward&) { ++rewards; });  // spent: never pays again
  // Ten seconds is twice the length of the video, so a second reward would have had time to
  // arrive.
  tw.frames(10 * 60);
  EXPECT_EQ(rewards, GetParam().rewards);
}

// The reward is due after 5 s: 4.5 s (270 frames) falls short and 5.5 s (330 frames) passes it.
// The 30 s case checks that leaving the ad open does not pay again.
INSTANTIATE_TEST_SUITE_P(Table, RewardedWatch,
                         ::testing::Values(WatchCase{"closed_early", 4.5f, 0}, WatchCase{"watched", 5.5f, 1},
                                           WatchCase{"left_open_long", 30.0f, 1}),
                         [](const ::testing::TestParamInfo<WatchCase>& info) { return std::string(info.param.name); });

// The pointer goes down three times: on the game under the ad, on the close button, and after
// closing. The expected list holds a single "tap", so the first two never reached the game.
TEST_F(Ads, AFullScreenAdTakesFocusAndThePointerUntilItCloses) {
  InterstitialAd ad = loaded<InterstitialAd>("inter-unit");
  ad.onAdFullScreenContentClosed([&] { watcher->seen.push_back("closed"); });
  Input& in = tw.world().input();
  ad.show();
  tw.frames(1);
  ASSERT_TRUE(services.ads().showingFullScreen());
  // A tap on the game under the ad reaches nothing.
  in.pointerDown = true;
  in.pointerPosition = {100, 500};
  tw.frames(1);
  // The close button by the pointer: down and up inside it.
  const OverlayButton b = tw.world().overlays().screens.at(0).buttons.at(0);
  EXPECT_EQ(b.path, "Ads/Close");
  in.pointerDown = true;
  // Five units in from the button's corner, so the press and the release both land inside it.
  in.pointerPosition = {b.x + 5, b.y + 5};
  tw.frames(1);
  in.pointerUp = true;
  tw.frames(1);
  EXPECT_FALSE(services.ads().showingFullScreen());
  // Lets the focus come back before the next press; the expected order has "gained" ahead of
  // "tap".
  tw.frames(1);
  in.pointerDown = true;  // the game has the pointer again
  tw.frames(1);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"lost", "closed", "gained", "tap"}));
  EXPECT_EQ(dumpedOps(), (std::vector<std::string>{"request interstitial inter-unit", "show interstitial inter-unit",
                                                   "close interstitial inter-unit"}));
}

TEST_F(Ads, HeadlessFullScreenAdsCloseByThemselves) {
  change([](AdsSettings& s) { s.autoCloseSeconds = 1; });
  InterstitialAd ad = loaded<InterstitialAd>("inter-unit");
  ad.show();
  tw.frames(1);
  EXPECT_TRUE(services.ads().showingFullScreen());
  // One second is 60 frames, and one more makes sure the limit has passed. The focus event is only
  // checked after a further frame.
  tw.frames(61);
  EXPECT_FALSE(services.ads().showingFullScreen());
  tw.frames(1);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"lost", "gained"}));
}

TEST_F(Ads, AFailureToOpenLeavesTheFocusAlone) {
  // Every show fails, but loading is not affected, so loaded still returns an ad.
  change([](AdsSettings& s) { s.failToOpenRate = 1; });
  InterstitialAd ad = loaded<InterstitialAd>("inter-unit");
  std::string error;
  ad.onAdFullScreenContentFailed([&](const AdError& e) { error = e.toString(); });
  ad.show();
  tw.frames(2);
  EXPECT_EQ(error, "Code: 0, Message: The ad failed to open.");
  EXPECT_FALSE(services.ads().showingFullScreen());
  // Neither "lost" nor "gained" was sent: focus must not flicker for an ad that never opened.
  EXPECT_TRUE(watcher->seen.empty());
}

TEST_F(Ads, BannersAreStripsAtTheirEdgeWhileLoadedAndShown) {
  BannerView top("banner-top", AdSize::Banner, AdPosition::Top);
  BannerView wide("banner-wide", AdSize::FullWidth, AdPosition::Bottom);
  top.loadAd(AdRequest());
  wide.loadAd(AdRequest());
  EXPECT_TRUE(tw.world().overlays().banners.empty());  // nothing before the answer
  tw.frames(30);
  // A reference to the live list, so the checks after each later frame see its current content.
  auto& banners = tw.world().overlays().banners;
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_TRUE(banners[0].top);
  EXPECT_EQ(banners[0].width, 320);
  EXPECT_EQ(banners[0].height, 50);
  EXPECT_FALSE(banners[1].top);
  // A full-width banner carries a width of 0 in place of a size.
  EXPECT_EQ(banners[1].width, 0);
  top.hide();
  tw.frames(1);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_FALSE(banners[0].top);
  top.show();
  wide.destroy();
  EXPECT_FALSE(wide);
  wide.show();  // a destroyed banner does nothing
  tw.frames(1);
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_TRUE(banners[0].top);
  // The show on the destroyed banner leaves no entry, so the list ends with its destroy.
  EXPECT_EQ(dumpedOps(), (std::vector<std::string>{"request banner banner-top", "request banner banner-wide",
                                                   "hide banner banner-top", "show banner banner-top",
                                                   "destroy banner banner-wide"}));
}

// The inner block destroys the world while kept still refers to an ad from it. Each call on the
// handle must then do nothing, even with a new world running.
TEST(AdHandles, OutliveTheirWorldSafely) {
  RewardedAd kept;
  {
    TestWorld tw;
    tw.world().module<ServicesModule>().configure({});
    RewardedAd::load("u", AdRequest(), [&](RewardedAd ad, std::optional<AdError>) { kept = ad; });
    tw.frames(40);
    ASSERT_TRUE(kept.canShowAd());
  }
  TestWorld next;
  EXPECT_FALSE(kept.canShowAd());
  kept.show([](const Reward&) { FAIL(); });
  kept.destroy();
  // 400 frames are more than 6 s, longer than a rewarded video, so a reward wrongly carried over
  // into the new world would show up as a failure.
  next.frames(400);
}

}  // namespace
}  // namespace tb::test
