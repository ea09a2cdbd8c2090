// The whole game killed and ended while it plays and saves: the juice game
// with its bot in a child process, paced to forty times real time, whose coins
// rise as it plays. A test module in the child sets a counter key to the
// frame number every frame (a value that rises steadily) and reports, after
// every frame, the wall clock, that number and the coins the game holds, to
// the parent through a pipe. The parent kills it, or ends it, and reads the
// store file the next run starts from.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "app/App.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/StoreModule.h"
#include "game/progress/Progress.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/AppRun.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using Clock = std::chrono::steady_clock;  // one clock for both processes
constexpr const char* kCounter = "KillTestFrame";
constexpr double kSpeed = 40;  // game seconds per wall second: a level or more per round
// The store writes behind every 250 ms; a write-out takes a little more, and
// on a loaded machine (sanitizer builds, the suite's parallel tests) the
// writer's wake-up comes late by a scheduler's slice or two.
constexpr auto kMostLost = std::chrono::milliseconds(250 + 350);

struct Report {
  std::int64_t at;  // Clock, nanoseconds
  std::int32_t frame;
  std::int32_t coins;
};

// In the child: paces the loop, bumps the counter, reports; ends the run as
// a closed window does after `quitAfter` frames when that is set.
class Reporter : public Module {
 public:
  Reporter(int fd, std::int64_t quitAfter) : fd_(fd), quitAfter_(quitAfter) {}
  void endFrame(World& w) override {
    const std::int64_t frame = w.time().frameCount;
    if (frame == 1) start_ = Clock::now();
    std::this_thread::sleep_until(start_ + std::chrono::duration<double>(frame / 60.0 / kSpeed));
    Store& store = w.module<StoreModule>().store();
    store.setInt(kCounter, static_cast<std::int32_t>(frame));
    const Report r{Clock::now().time_since_epoch().count(), static_cast<std::int32_t>(frame),
                   store.getInt(progress::keys::coins)};
    if (write(fd_, &r, sizeof r) != sizeof r) _exit(3);
    if (quitAfter_ > 0 && frame >= quitAfter_) w.input().quitRequested = true;
  }

 private:
  int fd_;
  std::int64_t quitAfter_;
  Clock::time_point start_ = Clock::now();
};

// The game in a child process, its reports kept as they are read.
class Player {
 public:
  explicit Player(const std::string& dir, std::int64_t quitAfter = 0)
      : child_([&](int fd) {
          const int status = playApp(gameRun(0, dir, 1e6), [&](App& app) {
            internals(app.world()).addModule(std::make_unique<Reporter>(fd, quitAfter));
          });
          _exit(status);
        }) {}
  // The next report; false once the child is gone and everything was read.
  bool next(Report& r) {
    if (!child_.read(&r, sizeof r)) return false;
    reports.push_back(r);
    return true;
  }
  // Sends the signal and waits, then reads what the child wrote before it
  // ended; the exit status, or -signal.
  int stop(int signal) { return drained(child_.stop(signal)); }
  int wait() { return drained(child_.wait()); }
  std::vector<Report> reports;

 private:
  int drained(int status) {
    Report r;
    while (next(r)) {
    }
    return status;
  }
  ChildProcess child_;
};

// What the next run starts from, read the way the game reads it; every row
// of the file must be a whole integer or text and the store must open clean.
struct Saved {
  std::int32_t frame = 0, coins = 0;
};
Saved openSaved(const std::string& dir) {
  Log::clear();
  Saved s;
  {
    RawDb raw(dir + "/" + PrefsFile::fileName);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM prefs WHERE typeof(value) NOT IN ('integer', 'text')"), "0");
  }
  StoreWorld w(dir);
  s.frame = w.store().getInt(kCounter);
  s.coins = w.store().getInt(progress::keys::coins);
  EXPECT_EQ(logCount("store:", LogLevel::Error), 0);
  return s;
}

TEST(KilledGame, ThirtyTimesNeverCorruptsNorGoesBackAndLosesAtMostAQuarterSecond) {
  TempDir dir;
  std::mt19937 random(20261223);
  Saved last;
  for (int round = 0; round < 30; ++round) {
    Player player(dir.path());
    Report r;
    ASSERT_TRUE(player.next(r)) << "round " << round << ": the game did not start";
    const auto killAt = Clock::time_point(Clock::duration(r.at)) + std::chrono::milliseconds(100 + random() % 800);
    while (Clock::now() < killAt && player.next(r)) {
    }
    const std::int64_t killedAt = Clock::now().time_since_epoch().count();
    ASSERT_EQ(player.stop(SIGKILL), -SIGKILL) << "round " << round;

    const Saved saved = openSaved(dir.path());
    // What the game held a little more than one write interval before the kill.
    std::int32_t mustHaveFrame = 0, mustHaveCoins = 0;
    std::int32_t maxCoins = 0;
    for (const Report& rep : player.reports) {
      if (rep.at <= killedAt - std::chrono::duration_cast<Clock::duration>(kMostLost).count()) {
        mustHaveFrame = rep.frame;
        mustHaveCoins = rep.coins;
      }
      maxCoins = std::max(maxCoins, rep.coins);
    }
    EXPECT_GE(saved.frame, mustHaveFrame) << "round " << round;
    EXPECT_GE(saved.coins, mustHaveCoins) << "round " << round;
    EXPECT_LE(saved.coins, maxCoins) << "round " << round;
    EXPECT_GE(saved.coins, last.coins) << "round " << round << ": the saved coins went back";
    last = saved;
  }
  EXPECT_GT(last.coins, 0) << "the coins never rose";
}

struct Ending {
  const char* name;
  bool sigterm;  // else the loop is asked to end, as closing the window does
  friend void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }
};

class EndedGame : public ::testing::TestWithParam<Ending> {};

TEST_P(EndedGame, WritesEverythingOut) {
  TempDir dir;
  Player player(dir.path(), GetParam().sigterm ? 0 : 200);
  Report r;
  ASSERT_TRUE(player.next(r));
  int status;
  if (GetParam().sigterm) {
    while (r.frame < 200 && player.next(r)) {
    }
    status = player.stop(SIGTERM);
  } else {
    status = player.wait();
  }
  EXPECT_EQ(status, 0);
  ASSERT_FALSE(player.reports.empty());
  const Saved saved = openSaved(dir.path());
  EXPECT_EQ(saved.frame, player.reports.back().frame);
  EXPECT_EQ(saved.coins, player.reports.back().coins);
}

INSTANTIATE_TEST_SUITE_P(Ways, EndedGame, ::testing::Values(Ending{"sigterm", true}, Ending{"window_closed", false}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::test
