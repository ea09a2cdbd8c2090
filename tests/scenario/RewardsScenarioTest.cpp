// The reward timers in the whole app on the knife-throw scene: claims that
// survive a killed process, and the online clock's failure keeping the
// panels hidden.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Starts twinblade (no shell, output discarded) and returns its process id.
pid_t startTwinblade(const std::vector<std::string>& args) {
  // fork returns 0 in the child, which goes on to become the program, and the child's id in the
  // parent; -1 means no child was made, which the caller has to check.
  pid_t pid = fork();
  if (pid == 0) {
    // execv takes pointers to writable characters, so the const arguments are copied first. The
    // copies must stay alive and unchanged until execv, as argv only points into them.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    std::string bin = TB_TWINBLADE_BIN;
    argv.push_back(bin.data());
    for (auto& a : copy) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execv(bin.c_str(), argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and stream buffers inherited
    // from the test process, which would otherwise run or be written a second time.
    _exit(127);
  }
  return pid;
}

// Reads the whole log again every 20 ms until the text appears anywhere in it, and gives false
// once the real-time limit has passed. A log that can't be read yet just means another try.
bool waitForLine(const std::string& logFile, const std::string& line, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::string text;
  while (std::chrono::steady_clock::now() < end) {
    if (readTextFile(logFile, text) && text.find(line) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Uses EXPECT because ASSERT needs a function returning void; on a failure the caller still gets a
// value back.
Value dumpOf(const std::string& file) {
  std::string text, error;
  Value v;
  EXPECT_TRUE(readTextFile(file, text));
  EXPECT_TRUE(parseJson(text, v, error)) << error;
  return v;
}

// Two runs share one data directory: the first claims both rewards and is killed, the second shows
// what had reached the disk by then.
TEST(RewardsScenario, ClaimedCoinsSurviveAKillOneSecondLater) {
  TempDir dir;
  writeTextFile(dir.file("claims.script"),
                "0.5 click Canvas/Menu/Calendar/Panel/ClaimGo/Claim\n"
                "1.0 click Canvas/Menu/RewardMessages/DailyMessage/Panel/Close\n"
                "1.5 click Canvas/Menu/TimedReward/Claim\n");
  const std::string log = dir.file("run.log");
  // The huge --seconds keeps the run from ending by itself before the kill. The stored
  // TimedRewardsTime lies over an hour before --now.
  pid_t pid = startTwinblade({"--headless", "--scene", "knife", "--data-dir", dir.path(), "--now",
                              "2026-12-23T10:15:42Z", "--pref-text", "TimedRewardsTime=2026-12-23T09:00:00.0000000Z",
                              "--seconds", "100000", "--script", dir.file("claims.script"), "--log", log});
  // Must come before kill, where a pid of -1 would signal every process the user may signal.
  ASSERT_GT(pid, 0);
  const bool claimed = waitForLine(log, "Timed reward claimed: Coins 25", 30);
  if (claimed) std::this_thread::sleep_for(std::chrono::seconds(1));
  // SIGKILL can't be caught, so the program gets no chance to save on its way out. The kill and
  // waitpid come before the assertion on claimed, so a failed wait leaves no process behind.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(claimed) << "the run never got to the timed claim";
  // Shows that the signal ended the run; one that had already exited could have saved its data in
  // the normal way.
  ASSERT_TRUE(WIFSIGNALED(status));

  // No preferences are passed this time, so the values checked below can't come from the command
  // line.
  RunResult r = runTwinblade({"--headless", "--scene", "knife", "--data-dir", dir.path(), "--frames", "1", "--now",
                              "2026-12-23T10:30:00Z", "--dump", dir.file("after.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  Value dump = dumpOf(dir.file("after.json"));
  const Value* ints = dump.find("store")->find("ints");
  EXPECT_EQ(ints->find("COINS")->asInt(), 30) << "5 from day 1 and 25 from the timed reward";
  EXPECT_EQ(ints->find("LastReward")->asInt(), 1);
  // The first 20 characters run up to and including the point after the seconds. The run began at
  // 10:15:42, yet the stored time has 00 for its seconds.
  EXPECT_EQ(dump.find("store")->find("texts")->find("LastRewardTime")->asString().substr(0, 20), "2026-12-23T10:15:00.")
      << "the claim's minute (and the fraction of its second)";
}

// Takes the first TimedRewards component on the object at that path. If none is found the test is
// marked as failed, and 0 is returned only to have a value.
double timedRewardsTimer(const Value& dump) {
  for (const Value& o : dump.find("objects")->asArray())
    if (o.find("path")->asString() == "TimedRewards")
      for (const Value& c : o.find("components")->asArray())
        if (c.find("type")->asString() == "TimedRewards") return c.find("fields")->find("timer")->asDouble();
  ADD_FAILURE() << "no TimedRewards in the dump";
  return 0;
}

TEST(RewardsScenario, TheTimedRewardCountsOnWhileTheGameIsPaused) {
  TempDir dir;
  // The dumps are taken at 1.5 and 11.5 seconds, both after the pause click at 1.0, so the whole
  // interval between them is paused.
  writeTextFile(dir.file("pause.script"), "0.5 click Canvas/Menu/Play\n1.0 click Canvas/Game/Pause\n1.5 dump " +
                                              dir.file("a.json") + "\n11.5 dump " + dir.file("b.json") + "\n");
  RunResult r = runTwinblade({"--headless", "--scene", "knife", "--now", "2026-12-23T10:15:42Z", "--pref",
                              "LastReward=1", "--pref-text", "LastRewardTime=2026-12-23T09:00:00.0000000Z", "--seconds",
                              "12", "--script", dir.file("pause.script")});
  ASSERT_EQ(r.status, 0) << r.output;
  Value a = dumpOf(dir.file("a.json")), b = dumpOf(dir.file("b.json"));
  EXPECT_EQ(b.find("classWide")->find("Game_Controller.gameState")->asString(), "PAUSE");
  // The timer counts down, so the earlier dump holds the larger value: 11.5 - 1.5 gives a drop of
  // 10 seconds.
  EXPECT_NEAR(timedRewardsTimer(a) - timedRewardsTimer(b), 10.0, 0.05);
}

TEST(RewardsScenario, AFailedOnlineClockKeepsBothPanelsHidden) {
  TempDir dir;
  // The address is on the local machine, so the test needs no outside network, and the short
  // timeouts bound each attempt.
  writeTextFile(dir.file("settings.json"), R"({"clock": {"worldClockUrl": "http://127.0.0.1:1/clock"},
                                              "web": {"connectTimeout": 0.2, "timeout": 0.2}})");
  // The requests fail in real time while a headless run races through its
  // game time: the run is long enough (seconds of real time) that a
  // loaded machine still finishes every retry inside it.
  RunResult r = runTwinblade({"--headless", "--scene", "knife", "--settings", dir.file("settings.json"), "--seconds",
                              "30000", "--dump", dir.file("dump.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  Value dump = dumpOf(dir.file("dump.json"));
  int retries = 0, finals = 0;
  for (const Value& e : dump.find("log")->asArray()) {
    const std::string& m = e.find("message")->asString();
    // rfind with position 0 matches only at the start of the message. The retry text has a full
    // stop after "Clock" and the final one a colon, so no message is counted twice.
    retries += m.rfind("Error Loading World Clock. Retrying connection ", 0) == 0;
    finals += m.rfind("Error Loading World Clock:", 0) == 0;
  }
  // Two timers with three retries each make 6, and each timer then gives up once, which makes the
  // 2 final errors.
  EXPECT_EQ(retries, 6) << "three for each timer";
  EXPECT_EQ(finals, 2);
  for (const Value& o : dump.find("objects")->asArray()) {
    const std::string& path = o.find("path")->asString();
    if (path == "Canvas/Menu/TimedReward" || path == "Canvas/Menu/Calendar") {
      EXPECT_FALSE(o.find("activeInHierarchy")->asBool()) << path;
    }
  }
}

}  // namespace
}  // namespace tb::test
