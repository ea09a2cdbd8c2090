// The knife-throw game's ad wrapper, in its scene: one instance for the app
// run, the rewarded video's result and toast, and whose callback a video pays.

#include <thread>

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdMobManager.h"
#include "tests/game/knife_throw/KnifeGame.h"

namespace tb::test {
namespace {

std::vector<std::string> toasts(World& world) {
  std::vector<std::string> out;
  const Value dump = dumpState(world);
  for (const Value& t : dump.find("toasts")->asArray()) out.push_back(t.asString());
  return out;
}

TEST_F(KnifeGame, ARewardedVideoThatIsNotReadyReturnsFalseAndSaysWhy) {
  struct Case {
    const char* reachability;
    const char* toast;
  };
  const Case cases[] = {{"none", "Reward Videois not available, please turn on your network!"},
                        {"local", "Reward Video is not available, please try again later!"},
                        {"mobile", "Reward Video is not available, please try again later!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reachability);
    TearDown();
    SetUp();
    writeTextFile(dir_.file("settings.json"),
                  std::string(R"({"device": {"reachability": ")") + c.reachability + "\"}}");
    start({"--settings", dir_.file("settings.json")});
    frames(1);  // nothing has loaded yet
    bool paid = false;
    ASSERT_TRUE(AdManager::_AdMobInstance);
    EXPECT_FALSE(AdManager::_AdMobInstance->showRewardVideo([&] { paid = true; }));
    seconds(7);
    EXPECT_FALSE(paid);
    EXPECT_EQ(toasts(world()), std::vector<std::string>{c.toast});
  }
}

TEST_F(KnifeGame, EachShownVideoPaysItsOwnCallbackOnTheMainThread) {
  start();
  seconds(1);
  int first = 0, second = 0;
  std::thread::id paidOn;
  ASSERT_TRUE(AdManager::_AdMobInstance->showRewardVideo([&] {
    ++first;
    paidOn = std::this_thread::get_id();
  }));
  frames(2);
  // The shown video cannot be shown again: a second request finds nothing ready.
  EXPECT_FALSE(AdManager::_AdMobInstance->showRewardVideo([&] { ++second; }));
  seconds(7);  // paid after 5 s, closed after 6, a new video loaded
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(paidOn, std::this_thread::get_id());
  bool logged = false;
  for (const auto& e : Log::entries())
    logged = logged || e.message == "Rewarded ad rewarded the user. Type: coins, amount: 1.";
  EXPECT_TRUE(logged);
  ASSERT_TRUE(AdManager::_AdMobInstance->showRewardVideo([&] { ++second; }));
  seconds(7);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(KnifeGame, TheFirstWrapperSurvivesAndALaterCopyGoesAtOnce) {
  start();
  seconds(1);
  const Handle first = AdManager::_AdMobInstance.handle();
  const Handle juice = AdMobManager::_AdMobInstance.handle();
  world().loadScene(1);
  frames(3);
  EXPECT_EQ(AdManager::_AdMobInstance.handle(), first);
  EXPECT_EQ(world().findObjectsOfType<AdManager>().size(), 1u);
  // The scene's copy of the juice wrapper (for a start straight into it) goes the same way.
  EXPECT_EQ(AdMobManager::_AdMobInstance.handle(), juice);
  EXPECT_EQ(world().findObjectsOfType<AdMobManager>().size(), 1u);
  // The banner it made at start-up is still the one shown; no second banner was made.
  EXPECT_EQ(adsRecords("knife-throw-banner", "request"), 1);
}

}  // namespace
}  // namespace tb::test
