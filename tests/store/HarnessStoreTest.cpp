/*
 * Runs the program from its command line and compares the store section of the state it dumps,
 * then checks which folder an empty data directory setting resolves to. The two runs of the first
 * test share one temporary folder, so the second finds what the first left on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/store/DataDir.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// A failure comes back as text beginning "no dump: ", so the comparison in the test fails with the
// reason shown and no missing section is dereferenced.
std::string storeOf(const std::string& dumpFile) {
  std::string text, error;
  Value v;
  if (!readTextFile(dumpFile, text) || !parseJson(text, v, error) || !v.find("store")) return "no dump: " + error;
  return v.find("store")->toJson();
}

TEST(HarnessStore, PrefsAreWrittenBeforeTheSceneAndLastIntoTheNextRun) {
  TempDir dir;
  // On the showcase, which saves nothing of its own (the juice scene writes its first-run keys).
  RunResult r = runTwinblade({"--headless", "--scene", "2", "--frames", "2", "--data-dir", dir.path(), "--pref", "b=2",
                              "--pref", "Coins=-5", "--pref-text", "LastRewardTime=2026-12-23T10:00:00.0000000Z",
                              "--pref", "a=1", "--dump", dir.file("one.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(storeOf(dir.file("one.json")),
            R"({"ints":{"Coins":-5,"a":1,"b":2},"texts":{"LastRewardTime":"2026-12-23T10:00:00.0000000Z"}})");
  // Just "a" is given this time, so "b", "Coins" and the text must come from the first run's file.
  // "a" going from 1 to 3 shows that a given value replaces the stored one.
  r = runTwinblade({"--headless", "--scene", "2", "--frames", "1", "--data-dir", dir.path(), "--pref", "a=3", "--dump",
                    dir.file("two.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(storeOf(dir.file("two.json")),
            R"({"ints":{"Coins":-5,"a":3,"b":2},"texts":{"LastRewardTime":"2026-12-23T10:00:00.0000000Z"}})");
}

TEST(HarnessStore, TheDefaultFolderIsThePerUserDataFolder) {
  TempDir dir;
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  const std::string restore = saved ? saved : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const std::string resolved = resolveDataDir("");
  if (saved)
    setenv("XDG_DATA_HOME", restore.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(resolved, dir.path() + "/twinblade/");
  EXPECT_TRUE(std::filesystem::is_directory(resolved));
  EXPECT_EQ(resolveDataDir("/given"), "/given");
}

}  // namespace
}  // namespace tb::test
