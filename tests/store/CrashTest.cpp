// The process killed (SIGKILL) while the store runs: a child process drives a
// real store in a folder and tells the parent, through a pipe, which values
// it knows to be in the file; the parent kills it and opens the store again.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

constexpr int kKeys = 64;

std::string key(int i) {
  std::string k = "k";  // operator+ on a literal trips GCC 12's -Wrestrict false positive
  return k += std::to_string(i);
}

using Child = ChildProcess;

class Killed : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }
  TempDir dir;
};

TEST_F(Killed, RightAfterAWriteOutEverythingWrittenIsThere) {
  Child child([&](int fd) {
    StoreWorld w(dir.path());
    w.store().setInt("Coins", 20);
    w.store().setInt("Doomed", 1);
    w.store().setText("LastRewardTime", "2026-12-23T10:00:00.0000000Z");
    w.frames(1);
    w.store().deleteKey("Doomed");
    w.store().setInt("KnifeSel0", 1);
    if (!w.module().flush()) _exit(2);
    report(fd, 1);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  });
  ASSERT_EQ(child.next(), 1);
  ASSERT_TRUE(child.kill9());

  StoreWorld w(dir.path());
  EXPECT_EQ(w.store().getInt("Coins"), 20);
  EXPECT_EQ(w.store().getInt("KnifeSel0"), 1);
  EXPECT_EQ(w.store().getText("LastRewardTime"), "2026-12-23T10:00:00.0000000Z");
  EXPECT_EQ(w.store().size(), 3u);
  EXPECT_EQ(logCount("store:", LogLevel::Error), 0);
}

// A burst: every frame sets all keys to the frame's number and writes out
// (frames of 250 ms); every few frames the child confirms a number as in the
// file. Killed at a random moment, the file must hold one whole write-out:
// all keys equal, at least the last confirmed number. Each round's child
// starts from what the previous one left.
TEST_F(Killed, InTheMiddleOfABurstNoWriteOutIsHalfDone) {
  std::mt19937 random(20261223);
  std::int64_t confirmed = 0;
  for (int round = 0; round < 6; ++round) {
    {
      Child child([&](int fd) {
        StoreWorld w(dir.path());
        for (std::int32_t n = w.store().getInt(key(0)) + 1;; ++n) {
          for (int i = 0; i < kKeys; ++i) w.store().setInt(key(i), n);
          w.store().setText("text", std::string(static_cast<std::size_t>(n % 500), 't') + std::to_string(n));
          w.frames(1, 0.25f);
          if (n % 8 == 0) {
            if (!w.module().flush()) _exit(2);
            report(fd, n);
          }
        }
      });
      for (int i = 0; i < 3; ++i) {
        const std::int64_t n = child.next();
        ASSERT_GT(n, confirmed) << "round " << round;
        confirmed = n;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      ASSERT_TRUE(child.kill9());
    }
    StoreWorld w(dir.path());
    const std::int32_t v = w.store().getInt(key(0));
    EXPECT_GE(v, confirmed) << "round " << round;
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(w.store().getInt(key(i)), v) << "round " << round << " key " << i;
    EXPECT_EQ(w.store().getText("text"), std::string(static_cast<std::size_t>(v % 500), 't') + std::to_string(v));
    EXPECT_EQ(logCount("store:", LogLevel::Error), 0) << "round " << round;
    confirmed = v;
  }
}

}  // namespace
}  // namespace tb::test
