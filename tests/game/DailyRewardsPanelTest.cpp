// The daily calendar's panel: the days' states, the claim and its message,
// the countdown to the next day, keepOpen, and the debug buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/store/Prefs.h"
#include "game/knife_throw/Game_Controller.h"
#include "tests/game/RewardPanelsFixture.h"

namespace tb::test {
namespace {

// Child order under Days is day order, so a row of states reads from day 1 onwards. Each child
// must carry a DailyRewardUI.
std::vector<DailyRewardState> states(PanelWorld& w) {
  std::vector<DailyRewardState> out;
  GameObject* days = w.find("DailyUI/Canvas/Scroll/Days");
  for (std::size_t i = 0; i < days->childCount(); ++i)
    out.push_back(days->child(i)->getComponent<DailyRewardUI>()->state);
  return out;
}

// Short names let an expected calendar be written as one row, such as C, C, A, U, U for two days
// claimed and the third due.
constexpr auto A = DailyRewardState::UNCLAIMED_AVAILABLE;
constexpr auto U = DailyRewardState::UNCLAIMED_UNAVAILABLE;
constexpr auto C = DailyRewardState::CLAIMED;

TEST(DailyRewardsPanel, FirstRunShowsDayOneDueAndAClaimShowsTheMessageAndTheCountdown) {
  PanelWorld w("2026-12-23T10:15:42.0000000Z");
  // The coin total is static, so it is set here to make the 10 after the claim independent of
  // earlier tests.
  Game_Controller::COINS = 0;
  w.tw.build(dailyRewardsJson());
  w.tw.build(R"({"name": "Logger", "components": [{"type": "DailyRewardsListener"}]})");
  w.dailyPanel();
  EXPECT_FALSE(w.active("DailyUI/Canvas"));
  // A frame of zero seconds runs the start-up without moving the clock, so the countdown below can
  // be worked out exactly.
  w.tw.frames(1, 0.0f);
  EXPECT_TRUE(w.active("DailyUI/Canvas"));
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{A, U, U, U, U}));
  GameObject* days = w.find("DailyUI/Canvas/Scroll/Days");
  auto* day1 = days->child(0)->getComponent<DailyRewardUI>();
  EXPECT_EQ(day1->textDay->text, "Day 1");
  EXPECT_EQ(day1->textReward->text, "10 Coins");
  EXPECT_EQ(day1->imageRewardBackground->color, Color(0x44 / 255.0f, 0xcc / 255.0f, 0x66 / 255.0f, 1));
  EXPECT_EQ(days->child(1)->getComponent<DailyRewardUI>()->imageRewardBackground->color,
            Color(0.5019608f, 0.5019608f, 0.5019608f, 1))
      << "the picture's own colour, taken at creation";
  EXPECT_EQ(day1->imageRewardBackground->sprite.path, "") << "no picture given for the state";
  EXPECT_EQ(days->child(1)->getComponent<DailyRewardUI>()->imageRewardBackground->sprite.path, "sprites/gift.svg");
  EXPECT_TRUE(w.active("DailyUI/Canvas/ClaimGo"));
  EXPECT_FALSE(w.active("DailyUI/Canvas/CloseGo"));
  EXPECT_EQ(w.text("DailyUI/Canvas/Due"), "You can claim your reward!");

  w.click("DailyUI/Canvas/ClaimGo/Claim");
  EXPECT_EQ(Game_Controller::COINS, 10);
  EXPECT_TRUE(w.active("DailyUI/Message"));
  EXPECT_EQ(w.text("DailyUI/Message/Text"), "You got 10 Coins Kiwis!");
  EXPECT_TRUE(logged("Daily reward of day 1 claimed: Coins 10 "));
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{C, U, U, U, U}));
  EXPECT_FALSE(w.active("DailyUI/Canvas/ClaimGo"));
  EXPECT_TRUE(w.active("DailyUI/Canvas/CloseGo"));
  // The countdown has lost a fraction of a second by the time it is read, and whole seconds are
  // shown, so 24 hours reads as 23:59:59.
  EXPECT_EQ(w.text("DailyUI/Canvas/Due"), "23:59:59") << "from 10:15:00 (the claim's minute) + 24 h";
  EXPECT_EQ(Prefs::getText("LastRewardTime"), "2026-12-23T10:15:00.0000000Z");

  w.click("DailyUI/Message/Close");
  EXPECT_FALSE(w.active("DailyUI/Message"));
  EXPECT_TRUE(w.active("DailyUI/Canvas")) << "keepOpen";
  w.click("DailyUI/Canvas/CloseGo/Close");
  EXPECT_FALSE(w.active("DailyUI/Canvas"));
}

TEST(DailyRewardsPanel, TheNextDayBecomesDueWhenItsCountdownEnds) {
  PanelWorld w("2026-12-24T10:14:58.0000000Z");
  // The saved claim makes day 3 due at 10:15:00. The clock says 10:14:58, but the calendar cuts it
  // to 10:14:00, so the wait is 60 seconds and not 2.
  Prefs::setInt("LastReward", 2);
  Prefs::setText("LastRewardTime", "2026-12-23T10:15:00.0000000Z");
  w.tw.build(dailyRewardsJson());
  w.dailyPanel();
  w.tw.frames(1, 0.0f);
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{C, C, U, U, U}));
  w.tw.frames(1, 0.0f);
  EXPECT_EQ(w.text("DailyUI/Canvas/Due"), "00:01:00") << "the calendar's now starts at its minute (10:14)";
  // 183 frames of a third of a second make 61 seconds, one more than the countdown needs.
  w.tw.frames(3 * 61, 1.0f / 3);
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{C, C, A, U, U}));
  EXPECT_EQ(w.text("DailyUI/Canvas/Due"), "You can claim your reward!");
  EXPECT_FLOAT_EQ(w.find("DailyUI/Canvas/Scroll")->getComponent<ScrollView>()->verticalNormalizedPosition, 2.0f / 5);
}

TEST(DailyRewardsPanel, KeepOpenOffHidesTheCalendarWhenNothingIsDue) {
  for (bool due : {false, true}) {
    PanelWorld w("2026-12-23T12:00:00.0000000Z");
    Prefs::setInt("LastReward", 1);
    // At 12:00 these are 26 hours and 2 hours after the last claim: past the 24 hour wait for day
    // 2, or well within it.
    Prefs::setText("LastRewardTime", due ? "2026-12-22T10:00:00.0000000Z" : "2026-12-23T10:00:00.0000000Z");
    w.tw.build(dailyRewardsJson(R"(, "keepOpen": false)"));
    w.dailyPanel();
    w.tw.frames(1, 0.0f);
    EXPECT_EQ(w.active("DailyUI/Canvas"), due);
    // Open shows the calendar whether or not a day is due; keepOpen off decides what happens at
    // start-up and after a claim.
    w.find("DailyUI")->getComponent<DailyRewardsInterface>()->Open();
    EXPECT_TRUE(w.active("DailyUI/Canvas")) << "the menu button opens it";
    if (due) {
      w.click("DailyUI/Canvas/ClaimGo/Claim");
      EXPECT_FALSE(w.active("DailyUI/Canvas")) << "hidden after the claim";
      // The message sits beside the Canvas, not under it, so it can outlast the hidden calendar.
      EXPECT_EQ(w.text("DailyUI/Message/Text"), "You got 20 Coins Kiwis!");
    }
  }
}

TEST(DailyRewardsPanel, AnAmountBelowOneShowsTheUnitAloneAndTheDebugButtonsMoveTime) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  w.tw.build(R"({"name": "Calendar", "components": [{"type": "DailyRewards", "rewards": [
    {"unit": "Golden knife", "reward": 0}, {"unit": "Coins", "reward": 5}]}]})");
  auto* panel = w.dailyPanel().getComponent<DailyRewardsInterface>();
  w.tw.frames(1, 0.0f);
  EXPECT_EQ(w.find("DailyUI/Canvas/Scroll/Days")->child(0)->getComponent<DailyRewardUI>()->textReward->text,
            "Golden knife");
  w.click("DailyUI/Canvas/ClaimGo/Claim");
  EXPECT_EQ(w.text("DailyUI/Message/Text"), "You got Golden knife!");
  // The claim was at the clock's own time. One hour later day 2 is still waiting; the further day
  // makes 25 hours, past the 24 it needs.
  panel->OnAdvanceHourClick();
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{C, U}));
  panel->OnAdvanceDayClick();
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{C, A}));
  panel->OnResetClick();
  EXPECT_EQ(states(w), (std::vector<DailyRewardState>{A, U}));
  EXPECT_EQ(Prefs::getText("LastRewardTime"), "");
}

TEST(DailyRewardsPanel, StaysHiddenWhenTheOnlineClockFails) {
  PanelWorld w("2026-12-23T12:00:00.0000000Z");
  Value settings;
  std::string error;
  ASSERT_TRUE(parseJson(R"({"clock": {"worldClockUrl": "http://127.0.0.1:1/"},
                            "web": {"connectTimeout": 0.2, "timeout": 0.2}})",
                        settings, error));
  internals(w.tw.world()).setSettings(settings);
  // With no retries the first failed request already counts as the error.
  auto* calendar = w.tw.build(dailyRewardsJson(R"(, "maxRetries": 0)")).getComponent<DailyRewards>();
  w.dailyPanel();
  // The request waits in real time, so each round sleeps as well as running a frame. 400 rounds of
  // 2 ms give at least 0.8 seconds, more than the 0.2 second limits, and the loop still ends if
  // the flag is not set.
  for (int i = 0; i < 400 && !calendar->isErrorConnect; ++i) {
    w.tw.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The panel gets two more frames to react to the error before its Canvas is checked.
  w.tw.frames(2);
  EXPECT_TRUE(calendar->isErrorConnect);
  EXPECT_FALSE(w.active("DailyUI/Canvas"));
}

}  // namespace
}  // namespace tb::test
