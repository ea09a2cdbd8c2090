// The reward timers' online clock, against a local server: the answer parsed
// with its offset and the device's seconds, numbered retries and the final
// error, and hostile answers that end within the web timeouts as errors.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/store/Prefs.h"
#include "tests/game/RewardsFixture.h"
#include "tests/services/ClockServer.h"

namespace tb::test {
namespace {

// The pointer refers to a static string that the next call overwrites, so it is good for one use
// only. Callers hand it straight to answerOf, whose std::string parameter takes a copy before
// another answer can be built.
const char* fullAnswer(const char* dateTime) {
  static std::string text;
  text = std::string(R"({"currentDateTime":")") + dateTime +
         R"(","utcOffset":"-04:00:00","dayOfTheWeek":"Wednesday","timeZoneName":"Eastern Standard Time",)"
         R"("currentFileTime":134108793000000000,"ordinalDate":"2026-357","serviceResponse":null})";
  return text.c_str();
}

ServerAnswer answerOf(int status, std::string body, double delay = 0,
                      ServerAnswer::Body kind = ServerAnswer::Body::Fixed) {
  ServerAnswer a;
  a.status = status;
  a.body = std::move(body);
  a.delaySeconds = delay;
  a.kind = kind;
  return a;
}

// Settings with the server's address and short web timeouts.
void useServer(TestWorld& tw, const ClockServer& server) {
  Value settings;
  std::string error;
  // A failed ASSERT leaves only this helper, not the test that called it. The settings are then
  // not applied and the test goes on without them.
  ASSERT_TRUE(parseJson(R"({"clock": {"worldClockUrl": ")" + server.url("/clock") +
                            R"("}, "web": {"connectTimeout": 0.5, "timeout": 0.5}})",
                        settings, error))
      << error;
  // Every test here applies its settings before it builds the timer object.
  internals(tw.world()).setSettings(settings);
}

// Frames (with real time passing, as the fetch runs on a thread) until the
// timer has its date or has given up; the wall time taken.
double runUntilStarted(TestWorld& tw, const TimedRewards& t, double limit = 8) {
  // The steady clock cannot be set back or forward, so the measured time stays true even if the
  // system clock is adjusted during a run.
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  while (!t.isInitialized && !t.isErrorConnect && elapsed() < limit) {
    // Each frame has a step of 0, so game time stands still while the fetch uses real time. The
    // short sleep keeps the loop from spinning at full load.
    tw.frames(1, 0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return elapsed();
}

// The server gives hours and minutes but no seconds, and the device supplies those. 10:15 at
// -04:00 plus the device's 42 seconds is 10:15:42 local time, which is 14:15:42 in UTC. The
// device's own 09:03 must not show up in the result.
TEST(WorldClock, TheAnswerWithItsOffsetAndTheDevicesSeconds) {
  ClockServer server;
  server.answer(answerOf(200, fullAnswer("2026-12-23T10:15-04:00")));
  TestWorld tw;
  useServer(tw, server);
  startClock(tw, "2026-12-23T09:03:42.0000000Z", -240);  // the device's local seconds read 42
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  runUntilStarted(tw, *t);
  ASSERT_TRUE(t->isInitialized) << t->errorMessage;
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(t->worldClock.timeZoneName, "Eastern Standard Time");
  EXPECT_EQ(t->now, at("2026-12-23T14:15:42.0000000Z"));
  EXPECT_TRUE(logged("World Clock Time: 2026/12/23 10:15:42")) << "the device's local date";
}

TEST(WorldClock, FourFailedRequestsGiveThreeNumberedRetriesAndOneError) {
  ClockServer server;
  server.answer(answerOf(500, "busy"));
  TestWorld tw;
  useServer(tw, server);
  startClock(tw, "2026-12-23T09:00:00.0000000Z");
  std::vector<std::pair<bool, std::string>> inits;
  // The event is static and outlives the test, while the callback holds a reference to the local
  // list. It has to be removed before that list goes out of scope.
  auto token = TimedRewards::onInitialize.add([&](bool e, const std::string& m) { inits.emplace_back(e, m); });
  auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
  runUntilStarted(tw, *t);
  // Two more frames of a third of a second each would show up in the timer, or as a second
  // onInitialize call, if the failed clock were still running.
  tw.frames(2, 1.0f / 3);
  TimedRewards::onInitialize.remove(token);
  EXPECT_EQ(server.requests(), 4);
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(logged("Error Loading World Clock. Retrying connection " + std::to_string(i), LogLevel::Error)) << i;
  // The total rules out a fourth retry, which the loop above would not notice. The colon in the
  // next text separates the final error from the retry messages.
  EXPECT_EQ(loggedCount("Error Loading World Clock. Retrying"), 3);
  EXPECT_EQ(loggedCount("Error Loading World Clock:"), 1);
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_TRUE(inits[0].first);
  EXPECT_EQ(inits[0].second, t->errorMessage);
  EXPECT_FALSE(t->errorMessage.empty());
  EXPECT_FALSE(t->isInitialized);
  EXPECT_EQ(t->timer, TimeSpan()) << "never counts";
  EXPECT_EQ(Prefs::getText("TimedRewardsTime"), "");
}

struct Hostile {
  const char* name;
  ServerAnswer answer;
  // GoogleTest finds this function by the argument's type and prints the case name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }
};

class HostileAnswer : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileAnswer, IsAnErrorLikeAFailedFetch) {
  ClockServer server;
  server.answer(GetParam().answer);
  TestWorld tw;
  useServer(tw, server);
  startClock(tw, "2026-12-23T09:00:00.0000000Z");
  // With maxRetries at 1 there are two attempts, so the slow cases stay short.
  auto* t = tw.build(R"({"name": "Timer", "components": [{"type": "TimedRewards", "maxRetries": 1}]})")
                .getComponent<TimedRewards>();
  const double took = runUntilStarted(tw, *t);
  EXPECT_TRUE(t->isErrorConnect);
  EXPECT_FALSE(t->isInitialized);
  // Using both half-second limits in full on both attempts comes to 2 s, which leaves 1.5 s of
  // slack. The bound is also below the 8 s limit of runUntilStarted, so a fetch that never ends
  // fails here.
  EXPECT_LT(took, 3.5) << "two attempts within the half-second timeouts";
  EXPECT_EQ(loggedCount("Error Loading World Clock. Retrying connection 1"), 1);
  EXPECT_EQ(loggedCount("Error Loading World Clock:"), 1);
}

// The slow answer is a good one that comes after 2 s, well past the 0.5 s timeout. badJson lacks
// its closing brace, and wrongKind has a valid date beside a text where a number belongs.
// wrongFormat carries seconds and a Z, unlike the accepted form with minutes and a numeric offset.
// The last argument turns each name into part of the test's name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileAnswer,
    ::testing::Values(Hostile{"slow", answerOf(200, fullAnswer("2026-12-23T10:15-04:00"), 2.0)},
                      Hostile{"endless", answerOf(200, "{", 0, ServerAnswer::Body::Endless)},
                      Hostile{"oversized", answerOf(200, "", 0, ServerAnswer::Body::Oversized)},
                      Hostile{"badJson", answerOf(200, R"({"currentDateTime": "2026-12-23T10:15-04:00")")},
                      Hostile{"notAnObject", answerOf(200, "[1, 2]")},
                      Hostile{"missingField", answerOf(200, R"({"utcOffset": "-04:00:00"})")},
                      Hostile{
                          "wrongKind",
                          answerOf(200, R"({"currentDateTime": "2026-12-23T10:15-04:00", "currentFileTime": "soon"})")},
                      Hostile{"wrongFormat", answerOf(200, fullAnswer("2026-12-23T10:15:00Z"))},
                      Hostile{"impossibleDate", answerOf(200, fullAnswer("2026-02-30T10:15-04:00"))},
                      Hostile{"notFound", answerOf(404, "")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorldClock, NoAddressOrSwitchedOffUsesTheDeviceClockAndNeverFetches) {
  ClockServer server;
  for (const char* settings : {R"({})", R"({"clock": {"worldClockUrl": ""}})",
                               R"({"clock": {"worldClockUrl": "http://127.0.0.1:1/", "useWorldClockApi": false}})"}) {
    TestWorld tw;
    Value v;
    std::string error;
    ASSERT_TRUE(parseJson(settings, v, error));
    internals(tw.world()).setSettings(v);
    startClock(tw, "2026-12-23T09:00:00.0000000Z");
    auto* t = tw.build(timedRewardsJson()).getComponent<TimedRewards>();
    // One frame is enough here because no answer has to be waited for.
    tw.frames(1, 0.0f);
    EXPECT_TRUE(t->isInitialized) << settings;
    EXPECT_EQ(t->now, at("2026-12-23T09:00:00.0000000Z")) << settings;
  }
  EXPECT_EQ(server.requests(), 0);
}

}  // namespace
}  // namespace tb::test
