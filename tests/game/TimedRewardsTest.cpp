// The timed reward's countdown: restored from the saved start, counted in
// real time (also while the game is paused), opened, claimed and reset; and
// saved texts that cannot be used.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/Prefs.h"
#include "game/ads/RewardMessage.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/progress/Progress.h"
#include "tests/game/RewardsFixture.h"

namespace tb::test {
namespace {

// Records the timer's three static events for one test. The callbacks capture this, so a Counter
// must stay where it was made and not be copied. The destructor unsubscribes because the events
// outlive the test and would otherwise call into a destroyed object.
struct Counter {
  int canClaim = 0;
  std::vector<int> claims;
  // Each entry is the event's flag and message; a normal start gives false and an empty text.
  std::vector<std::pair<bool, std::string>> inits;
  Event<>::Token a = TimedRewards::onCanClaim.add([this] { ++canClaim; });
  Event<int>::Token b = TimedRewards::onClaimPrize.add([this](int i) { claims.push_back(i); });
  Event<bool, std::string>::Token c =
      TimedRewards::onInitialize.add([this](bool e, const std::string& m) { inits.emplace_back(e, m); });
  ~Counter() {
    TimedRewards::onCanClaim.remove(a);
    TimedRewards::onClaimPrize.remove(b);
    TimedRewards::onInitialize.remove(c);
  }
};

// Of 2 s, the first frame leaves 1.75 and six more leave 0.25, so the claim is still closed. The
// eighth frame reaches exactly 0, which already counts as open. Quarter seconds are exact in
// binary, so no rounding blurs that edge.
TEST(TimedRewards, FirstRunCountsAFullLengthAndSavesItsStartEveryFrame) {
  TestWorld tw;
  startClock(tw, "2026-12-23T10:00:00.0000000Z");
  Counter events;
  auto* t = tw.build(timedRewardsJson(2)).getComponent<TimedRewards>();
  tw.frames(1, 0.25f);
  ASSERT_EQ(events.inits, (std::vector<std::pair<bool, std::string>>{{false, ""}}));
  EXPECT_NEAR(t->timer.totalSeconds(), 1.75, 1e-6);
  // The device clock had moved on by the first frame when the timer read it.
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z") << "the moment the countdown started";
  tw.frames(6, 0.25f);
  EXPECT_FALSE(t->canClaim);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z");
  tw.frames(1, 0.25f);
  EXPECT_TRUE(t->canClaim);
  EXPECT_EQ(events.canClaim, 1);
  tw.frames(5, 0.25f);
  EXPECT_EQ(events.canClaim, 1) << "announced once";
}

// The timer writes its start again on every frame, so one frame after each disturbance is enough
// to restore it. Seven frames come to 1.75 s of the 2 s, so the countdown doesn't end during the
// test.
TEST(TimedRewards, TheSavedStartComesBackAfterAWipeADeleteOrAValueOfAnotherKind) {
  TestWorld tw;
  startClock(tw, "2026-12-23T10:00:00.0000000Z");
  tw.build(timedRewardsJson(2));
  tw.frames(4, 0.25f);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z");
  Prefs::deleteAll();
  tw.frames(1, 0.25f);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z");
  progress::deleteTimedRewardsTime();
  tw.frames(1, 0.25f);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z");
  Prefs::setInt("TimedRewardsTime", 3);  // another writer, another kind
  tw.frames(1, 0.25f);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T10:00:00.2500000Z");
}

// The zero-length frame shows the 600 s left by the saved start. Thirty frames of a third of a
// second then take off 10 s despite the pause, and now moves along to 10:50:10. The wider
// tolerance covers the rounding of 1/3.
TEST(TimedRewards, ResumesFromTheSavedStartAndCountsWhilePaused) {
  TestWorld tw;
  startClock(tw, "2026-12-23T10:50:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  tw.frames(1, 0.0f);
  EXPECT_NEAR(t->timer.totalSeconds(), 600, 1e-6);
  tw.world().time().timeScale = 0;  // the knife-throw game's pause
  tw.frames(30, 1.0f / 3);
  EXPECT_NEAR(t->timer.totalSeconds(), 590, 1e-3);
  EXPECT_NEAR((t->now - at("2026-12-23T10:50:10.0000000Z")).totalSeconds(), 0, 1e-3);
}

// Two hours have passed in a countdown of one, so the claim opens without waiting and is still
// announced, exactly once.
TEST(TimedRewards, ASavedStartLongAgoOpensTheClaimOnTheFirstFrame) {
  TestWorld tw;
  startClock(tw, "2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  Counter events;
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  tw.frames(1);
  EXPECT_TRUE(t->canClaim);
  EXPECT_EQ(events.canClaim, 1);
}

// The claim adds 25 to the 7 coins and refills the timer at once, before another frame runs. The
// start is taken at the moment of the claim and written on the next frame, so it reads 12:00:00
// although that frame moves the clock on by half a second.
TEST(TimedRewards, AClaimRestartsPaysAndHasTheCoinsSaved) {
  TestWorld tw;
  startClock(tw, "2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
  Counter events;
  Game_Controller::COINS = 7;
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  tw.frames(1, 0.0f);
  t->ClaimReward(0);
  EXPECT_EQ(Game_Controller::COINS, 32);
  EXPECT_TRUE(Game_Controller::saveTrigger) << "the coins are saved in the knife-throw game's next step";
  EXPECT_FALSE(t->canClaim);
  EXPECT_NEAR(t->timer.totalSeconds(), 3600, 1e-6);
  EXPECT_EQ(events.claims, std::vector<int>{0});
  tw.frames(1, 0.5f);
  EXPECT_EQ(progress::timedRewardsTime(), "2026-12-23T12:00:00.0000000Z") << "the new countdown's start";

  // The list holds a single reward, so 0 is the only valid index. Neither the coins nor the claim
  // event may react to any other.
  t->ClaimReward(5);  // outside the list: nothing happens
  EXPECT_EQ(Game_Controller::COINS, 32);
  EXPECT_EQ(events.claims, std::vector<int>{0});

  // A reset takes effect within the call: it deletes the saved start, sets the timer to zero and
  // announces the open claim, all without a frame.
  t->Reset();
  EXPECT_EQ(progress::timedRewardsTime(), "");
  EXPECT_TRUE(t->canClaim);
  EXPECT_EQ(t->timer, TimeSpan());
  EXPECT_EQ(events.canClaim, 2) << "once when the countdown had ended, once by the reset";
}

// The sum would be 2147484600, which is 953 above the largest 32-bit int, so the coins stop at
// 2147483647. No start was saved and the countdown is still running, which shows that ClaimReward
// pays without looking at canClaim.
TEST(TimedRewards, CoinsSaturateInsteadOfOverflowing) {
  TestWorld tw;
  startClock(tw, "2026-12-23T12:00:00.0000000Z");
  Game_Controller::COINS = 2147483600;
  auto* t = tw.build(timedRewardsJson(3600, R"([{"unit": "Coins", "reward": 1000}])")).getComponent<TimedRewards>();
  tw.frames(1);
  t->ClaimReward(0);
  EXPECT_EQ(Game_Controller::COINS, 2147483647);
}

struct SavedCase {
  const char* name;
  const char* saved;
  double timer;  // seconds left after the first frames (of length 0); below 0: the claim is open
  bool warned;   // logged as unusable
};

class UnusableSavedStart : public ::testing::TestWithParam<SavedCase> {};

// A text that is not a round-trip date-time, or lies after now, is treated as
// absent (a full countdown), logged once; a well-formed start long ago opens
// the claim.
TEST_P(UnusableSavedStart, NeverCountsFromAWrongStart) {
  const SavedCase& c = GetParam();
  TestWorld tw;
  startClock(tw, "2026-12-23T12:00:00.0000000Z");
  Prefs::setText("TimedRewardsTime", c.saved);
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  // Frames of length 0 keep the clock at noon, so the remaining time can be compared exactly.
  // Running three of them shows that the warning isn't repeated on each frame.
  tw.frames(3, 0.0f);
  if (c.timer >= 0)
    EXPECT_NEAR(t->timer.totalSeconds(), c.timer, 1e-6);
  else
    EXPECT_TRUE(t->canClaim);
  EXPECT_EQ(loggedCount("TimedRewardsTime: the saved time"), c.warned ? 1 : 0);
}

// An empty text counts as nothing saved and gives no warning. justAhead shows that one second in
// the future is already refused, and noFraction that the seven decimals are required. halfWay
// spells UTC as +00:00, which is accepted: 30 of the 60 minutes have passed, leaving 1800 s.
INSTANTIATE_TEST_SUITE_P(Cases, UnusableSavedStart,
                         ::testing::Values(SavedCase{"garbage", "not a date", 3600, true},
                                           SavedCase{"empty", "", 3600, false},
                                           SavedCase{"otherFormat", "12/23/2026 11:00:00", 3600, true},
                                           SavedCase{"noFraction", "2026-12-23T11:00:00Z", 3600, true},
                                           SavedCase{"farFuture", "9999-12-31T23:59:59.9999999Z", 3600, true},
                                           SavedCase{"justAhead", "2026-12-23T12:00:01.0000000Z", 3600, true},
                                           SavedCase{"farPast", "0001-01-01T00:00:00.0000000Z", -1, false},
                                           SavedCase{"halfWay", "2026-12-23T11:30:00.0000000+00:00", 1800, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The pointer is read directly at first because calling instance() would create the timer. The one
// made that way came first, so the timer built from JSON is the copy that has to go, and it does
// so only when the frame ends.
TEST(TimedRewards, ALaterCopyGoesAtTheEndOfTheFrameAndTheInstanceIsFoundOrMade) {
  TestWorld tw;
  startClock(tw, "2026-12-23T12:00:00.0000000Z");
  EXPECT_EQ(TimedRewards::_instance.get(), nullptr);
  TimedRewards* made = TimedRewards::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(TimedRewards::_instance.get(), made);
  GameObject& copy = tw.build(timedRewardsJson());
  ObjectRef copyRef(&copy);
  EXPECT_TRUE(copyRef) << "still there until the end of the frame";
  tw.frames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(TimedRewards::instance(), made);
}

// The countdown text is written without printf for the usual spans: every
// second of a day, a span of days and negative spans read as "%02d" gives them.
TEST(TimedRewards, CountdownTextIsPrintfsForEverySecondOfADayAndBeyond) {
  // The reference result: plain printf on the same three parts, which clockText has to match
  // character for character.
  auto printed = [](TimeSpan t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hours(), t.minutes(), t.seconds());
    return std::string(buf);
  };
  std::vector<std::int64_t> ticks;
  // Adding 0 to 6 ticks puts many spans slightly past the full second without reaching the next,
  // so a fraction that leaked into the text would show.
  for (std::int64_t s = 0; s < 86400; ++s) ticks.push_back(s * TimeSpan::ticksPerSecond + s % 7);
  // The edges: a single tick below zero, -3725 s (1 h 2 min 5 s, so all three parts are negative),
  // three days plus a tick, and both ends of the 64-bit range. The smallest value has no positive
  // counterpart, so code that simply flips the sign would overflow on it.
  for (std::int64_t t : {std::int64_t{-1}, -TimeSpan::ticksPerSecond, -3725 * TimeSpan::ticksPerSecond,
                         3 * 86400 * TimeSpan::ticksPerSecond + 1, std::numeric_limits<std::int64_t>::max(),
                         std::numeric_limits<std::int64_t>::min()})
    ticks.push_back(t);
  // ASSERT stops at the first difference and prints its tick count, where EXPECT could report tens
  // of thousands of failures.
  for (std::int64_t t : ticks) ASSERT_EQ(clockText(TimeSpan::fromTicks(t)), printed(TimeSpan::fromTicks(t))) << t;
}

}  // namespace
}  // namespace tb::test
