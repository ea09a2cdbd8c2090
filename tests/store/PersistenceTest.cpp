#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/store/PrefsFile.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class Persistence : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }
  std::string db() const { return dir.file(PrefsFile::fileName); }
  TempDir dir;
};

TEST_F(Persistence, ValuesSurviveARestart) {
  {
    StoreWorld w(dir.path());
    w.store().setInt("Coins", 42);
    w.store().setInt("Low", -2147483647 - 1);
    w.store().setText("TimedRewardsTime", "2026-12-23T10:00:00.0000000Z");
    w.store().setText("Empty", "");
    internals(w.world()).shutdown();  // a normal end writes out
  }
  StoreWorld again(dir.path());
  EXPECT_EQ(again.store().getInt("Coins"), 42);
  EXPECT_EQ(again.store().getInt("Low"), -2147483647 - 1);
  EXPECT_EQ(again.store().getText("TimedRewardsTime"), "2026-12-23T10:00:00.0000000Z");
  EXPECT_EQ(again.store().size(), 4u);
  EXPECT_EQ(logCount("store:", LogLevel::Error), 0);
}

TEST_F(Persistence, DeleteAllFollowedByARestartLeavesNothing) {
  {
    StoreWorld w(dir.path());
    w.store().setInt("Coins", 1);
    w.store().setText("LastRewardTime", "x");
    ASSERT_TRUE(w.module().flush());
  }
  {
    StoreWorld w(dir.path());
    ASSERT_EQ(w.store().size(), 2u);
    w.store().deleteAll();
    internals(w.world()).shutdown();
  }
  StoreWorld again(dir.path());
  EXPECT_EQ(again.store().size(), 0u);
  EXPECT_EQ(RawDb(db()).rows(), 0);
}

TEST_F(Persistence, AWriteOutCarriesOnlyTheChangesAndAWipeAsAWipe) {
  StoreWorld w(dir.path());
  w.store().setInt("Coins", 1);
  w.store().setInt("Doomed", 1);
  ASSERT_TRUE(w.module().flush());
  RawDb raw(db());
  raw.exec("INSERT INTO prefs (key, value) VALUES ('Outside', 9)");  // not known to the store

  w.store().setInt("Coins", 2);
  w.store().deleteKey("Doomed");
  ASSERT_TRUE(w.module().flush());
  EXPECT_EQ(raw.value("Coins"), "2");
  EXPECT_EQ(raw.type("Doomed"), "none");  // deleted as a delete
  EXPECT_EQ(raw.value("Outside"), "9");   // an unchanged key is not rewritten

  w.store().deleteAll();
  w.store().setInt("After", 1);
  ASSERT_TRUE(w.module().flush());
  EXPECT_EQ(raw.rows(), 1);  // the wipe took the row the store did not know too
  EXPECT_EQ(raw.value("After"), "1");
}

TEST_F(Persistence, KeysAndTextsAreDataNeverSql) {
  const std::string key = "x'); DROP TABLE prefs; --";
  const std::string text = "'; DELETE FROM prefs; SELECT '\"%s?1";
  {
    StoreWorld w(dir.path());
    w.store().setInt(key, 7);
    w.store().setText("T", text);
    internals(w.world()).shutdown();
  }
  StoreWorld again(dir.path());
  EXPECT_EQ(again.store().getInt(key), 7);
  EXPECT_EQ(again.store().getText("T"), text);
}

TEST_F(Persistence, TheFileIsInWalModeAndCommittedAtEachWriteOut) {
  StoreWorld w(dir.path());
  w.store().setInt("Coins", 1);
  ASSERT_TRUE(w.module().flush());
  RawDb raw(db());
  EXPECT_EQ(raw.value("Coins"), "1");  // another connection sees it: committed
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

// Polls `file` until `key` reads `value` (true) or a second has passed.
bool appears(const std::string& file, const std::string& key, const std::string& value) {
  for (int i = 0; i < 200; ++i) {
    if (RawDb::valueIn(file, key) == value) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The timed write-out runs on real time, so it goes on while the game is
// paused (time scale 0), and at most once per interval however often the
// game sets a key.
TEST_F(Persistence, TimedWriteOutGoesOnWhilePausedAtMostOncePerInterval) {
  const auto interval = std::chrono::milliseconds(40);
  StoreWorld w(dir.path(), interval);
  w.world().time().timeScale = 0;
  const auto start = std::chrono::steady_clock::now();
  int n = 0;
  while (std::chrono::steady_clock::now() - start < 5 * interval) {
    w.store().setText("TimedRewardsTime", std::to_string(++n));
    w.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const std::uint64_t writeOuts = w.module().writeOuts();
  EXPECT_GE(writeOuts, 1u);
  EXPECT_LE(writeOuts, static_cast<std::uint64_t>(elapsed / interval) + 1);
  EXPECT_TRUE(appears(db(), "TimedRewardsTime", std::to_string(n)));  // no event needed
}

// Focus loss and a scene load write out at once, without waiting for the timer.
TEST_F(Persistence, FocusLossAndSceneLoadWriteOutAtOnce) {
  StoreWorld w(dir.path(), std::chrono::hours(1));
  internals(w.world()).setBuildList({"a", "b"});
  w.store().setInt("Coins", 1);
  w.world().input().focusChanges.push_back(false);
  w.frames(1);
  EXPECT_TRUE(appears(db(), "Coins", "1"));
  w.store().setInt("Coins", 2);
  ASSERT_TRUE(internals(w.world()).loadSceneNow(1));
  EXPECT_TRUE(appears(db(), "Coins", "2"));
  ASSERT_TRUE(w.module().flush());
  EXPECT_EQ(w.module().writeOuts(), 2u);
}

// A value of the wrong kind in the file reads as absent, is logged once, and
// stays in the file untouched unless the game writes that key.
TEST_F(Persistence, WrongKindsInTheFileReadAsAbsent) {
  {
    StoreWorld w(dir.path());
    w.store().setInt("Good", 7);
    internals(w.world()).shutdown();
  }
  {
    RawDb raw(db());
    raw.exec(
        "INSERT INTO prefs (key, value) VALUES ('Coins', 'twelve'), ('LastRewardTime', 5), ('Real', 1.5), "
        "('Blob', x'00ff'), ('Null', NULL), ('Big', 5000000000)");
  }
  StoreWorld w(dir.path());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(w.store().getInt("Coins"), 0);
    EXPECT_EQ(w.store().getText("LastRewardTime"), "");
    for (const char* key : {"Real", "Blob", "Null", "Big"}) {
      EXPECT_EQ(w.store().getInt(key), 0) << key;
      EXPECT_EQ(w.store().getText(key), "") << key;
    }
  }
  EXPECT_EQ(w.store().getInt("Good"), 7);
  EXPECT_EQ(logCount("'Coins' holds a text, not an integer", LogLevel::Error), 1);
  EXPECT_EQ(logCount("'LastRewardTime' holds an integer, not a text", LogLevel::Error), 1);
  EXPECT_EQ(logCount("'Real' holds a real number", LogLevel::Error), 1);
  EXPECT_EQ(logCount("'Big' holds an integer beyond 32 bits", LogLevel::Error), 1);

  w.store().setInt("Coins", 3);
  ASSERT_TRUE(w.module().flush());
  RawDb raw(db());
  EXPECT_EQ(raw.type("Coins"), "integer");
  EXPECT_EQ(raw.type("Real"), "real");  // kept for whoever can read it
  EXPECT_EQ(raw.type("Big"), "integer");
}

// Root may write anywhere, so permissions cannot make the folder unwritable
// for these tests. A path that runs through a regular file can be created by
// nobody: mkdir fails with "not a directory", as a read-only or vanished
// volume does. Making it a folder later is the volume coming back.
TEST_F(Persistence, AFolderThatCannotBeWrittenKeepsValuesInMemoryAndIsRetried) {
  const std::string blocker = dir.file("blocker");
  writeBytes(blocker, "a file where the folder should be");
  const std::string data = blocker + "/data";
  StoreWorld w(data);
  EXPECT_EQ(logCount("store: cannot open", LogLevel::Error), 1);
  for (int i = 0; i < 40; ++i) {
    w.store().setInt("Coins", i);
    w.frames(1);
    EXPECT_EQ(w.store().getInt("Coins"), i);  // the game goes on
  }
  EXPECT_FALSE(w.module().flush());
  w.frames(20);
  EXPECT_EQ(logCount(data, LogLevel::Error), 1);  // logged once, however often retried

  std::filesystem::remove(blocker);
  std::filesystem::create_directories(data);
  // No flush: the game's next changes reach the file by themselves.
  w.store().setInt("Coins", 40);
  const std::string file = data + "/" + PrefsFile::fileName;
  for (int i = 0; i < 500 && RawDb::valueIn(file, "Coins") != "40"; ++i) {
    w.frames(15);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(RawDb::valueIn(file, "Coins"), "40");
  w.frames(1);  // the writer's news reaches the log at the end of a frame
  EXPECT_EQ(logCount("works again", LogLevel::Info), 1);
}

}  // namespace
}  // namespace tb::test
