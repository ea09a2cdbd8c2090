// The daily calendar: which day is due after how long, the claim and what it
// saves, the message of a claim with nothing due, and unusable saved times.

#include <gtest/gtest.h>

#include "engine/store/Prefs.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/progress/Progress.h"
#include "tests/game/RewardsFixture.h"

namespace tb::test {
namespace {

// The clock must be set before the calendar is built and started. The zero-length frame starts it
// without moving time, so the result depends on the given time alone. The world owns the returned
// component.
DailyRewards* calendarAt(TestWorld& tw, const char* now) {
  startClock(tw, now);
  auto* c = tw.build(dailyRewardsJson()).getComponent<DailyRewards>();
  tw.frames(1, 0.0f);
  EXPECT_TRUE(c->isInitialized);
  return c;
}

TEST(DailyRewards, FirstRunDayOneIsDueAndAClaimSavesTheDayAndItsMinute) {
  TestWorld tw;
  std::vector<int> claims;
  // The event is static and the listener holds a reference to the local claims, so it is removed
  // before the test ends.
  auto token = DailyRewards::onClaimPrize.add([&](int day) { claims.push_back(day); });
  Game_Controller::COINS = 3;
  DailyRewards* c = calendarAt(tw, "2026-12-23T10:15:42.2500000Z");
  EXPECT_EQ(c->availableReward, 1);
  EXPECT_EQ(c->now, at("2026-12-23T10:15:00.2500000Z")) << "cut back to its minute, keeping the fraction";
  c->ClaimPrize();
  DailyRewards::onClaimPrize.remove(token);
  EXPECT_EQ(claims, std::vector<int>{1});
  EXPECT_EQ(progress::lastReward(), 1);
  EXPECT_EQ(progress::lastRewardTime(), "2026-12-23T10:15:00.2500000Z");
  EXPECT_EQ(Game_Controller::COINS, 13);
  EXPECT_TRUE(Game_Controller::saveTrigger);
  EXPECT_TRUE(logged("Reward [Reward] Claimed!"));
  EXPECT_TRUE(logged("Giving 10 Diamonds to the player !"));
  EXPECT_EQ(c->availableReward, 0) << "nothing due right after a claim";

  // Nothing is due any more, so this claim logs an error and pays nothing: 3 + 10 coins stay 13.
  c->ClaimPrize();
  EXPECT_TRUE(logged("Error! The player is trying to claim the same reward twice.", LogLevel::Error));
  EXPECT_EQ(Game_Controller::COINS, 13);
}

struct DueCase {
  const char* name;
  int lastReward;
  double hoursAgo;
  int due;
  int lastAfter;
  const char* logLine;  // "" for none of the two
};

class DayDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(DayDue, FollowsTheHoursSinceTheLastClaim) {
  const DueCase& c = GetParam();
  TestWorld tw;
  startClock(tw, "2026-12-23T10:15:00.0000000Z");
  Prefs::setInt("LastReward", c.lastReward);
  // Written in the same round-trip form that a claim saves, so that the calendar can read it back.
  Prefs::setText("LastRewardTime",
                 formatRoundTrip(at("2026-12-23T10:15:00.0000000Z") - TimeSpan::fromHours(c.hoursAgo)));
  auto* cal = tw.build(dailyRewardsJson()).getComponent<DailyRewards>();
  tw.frames(1, 0.0f);
  EXPECT_EQ(cal->availableReward, c.due);
  EXPECT_EQ(cal->lastReward, c.lastAfter);
  // The hours are cut to a whole number: 23.9 is logged as 23.
  EXPECT_TRUE(logged("Last claim was " + std::to_string(static_cast<int>(c.hoursAgo)) + " hours ago."));
  if (*c.logLine) {
    EXPECT_TRUE(logged(c.logLine)) << c.logLine;
  }
}

// At 23.9 hours nothing is due, at 30 the day after 3 is, and 49 is too late, so the last day goes
// back to 0 and day 1 is due. Day 5 ends the list, so 5 and 9 also lead to day 1, though just 25
// hours have passed.
INSTANTIATE_TEST_SUITE_P(Cases, DayDue,
                         ::testing::Values(DueCase{"sameDay", 1, 23.9, 0, 1, ""},
                                           DueCase{"nextDay", 3, 30, 4, 3, "Player can claim prize 4"},
                                           DueCase{"missedADay", 3, 49, 1, 0, "Prize reset "},
                                           DueCase{"afterTheLastDay", 5, 25, 1, 0, ""},
                                           DueCase{"pastAShorterList", 9, 25, 1, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DailyRewards, ResetForgetsTheCalendar) {
  TestWorld tw;
  DailyRewards* c = calendarAt(tw, "2026-12-23T10:15:00.0000000Z");
  c->ClaimPrize();
  c->Reset();
  EXPECT_EQ(Prefs::getText("LastRewardTime"), "");
  EXPECT_EQ(Prefs::getInt("LastReward"), 0);
  // Without the reset nothing would be due this soon after a claim; with the saved time gone the
  // check treats it as a first run.
  c->CheckRewards();
  EXPECT_EQ(c->availableReward, 1);
}

class UnusableClaimTime : public ::testing::TestWithParam<const char*> {};

TEST_P(UnusableClaimTime, MakesDayOneDueAndNeverCountsFromIt) {
  TestWorld tw;
  startClock(tw, "2026-12-23T10:15:00.0000000Z");
  Prefs::setInt("LastReward", 2);
  Prefs::setText("LastRewardTime", GetParam());
  auto* c = tw.build(dailyRewardsJson()).getComponent<DailyRewards>();
  // A second frame gives a repeated message the chance to show up in the count below.
  tw.frames(2, 0.0f);
  EXPECT_EQ(c->availableReward, 1);
  EXPECT_EQ(loggedCount("LastRewardTime: the saved time"), 1) << "logged once";
}

// Text that is no time, forms that are almost right, and two valid times later than the clock: a
// claim from the future is refused too.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableClaimTime,
                         ::testing::Values("garbage", "2026-12-23 10:15:00", "2026-12-23T10:15-04:00",
                                           "9999-12-31T23:59:59.9999999Z", "2026-12-24T10:15:00.0000000Z",
                                           "2026-12-23T10:15:00.0000000Zjunk"));

TEST(DailyRewards, AFarPastClaimStartsTheCalendarAgain) {
  TestWorld tw;
  startClock(tw, "2026-12-23T10:15:00.0000000Z");
  Prefs::setInt("LastReward", 2);
  // This time is valid and in the past, so it takes the path of a missed day rather than that of
  // an unusable time.
  Prefs::setText("LastRewardTime", "0001-01-01T00:00:00.0000000Z");
  auto* c = tw.build(dailyRewardsJson()).getComponent<DailyRewards>();
  tw.frames(1, 0.0f);
  EXPECT_EQ(c->availableReward, 1);
  EXPECT_TRUE(logged("Prize reset "));
}

}  // namespace
}  // namespace tb::test
