// Recordings (--record): a run's input written as a script replays to the
// same dump; a recording beside the log is kept when the run logged an error
// and gone after a clean run; a killed run keeps what it recorded so far.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>

#include "engine/io/Json.h"
#include "tests/support/Spawned.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

std::string text(const std::string& file) {
  std::string t;
  readTextFile(file, t);
  return t;
}

// The arguments of the recording's "# replay:" line (no argument in these
// tests holds a blank).
std::vector<std::string> replayArguments(const std::string& recording) {
  std::istringstream in(text(recording));
  std::string line;
  const std::string mark = "# replay: ";
  while (std::getline(in, line)) {
    if (line.rfind(mark, 0) != 0) continue;
    std::istringstream words(line.substr(mark.size()));
    std::vector<std::string> out;
    for (std::string w; words >> w;) out.push_back(w);
    return out;
  }
  return {};
}

struct Recorded {
  const char* name;
  std::vector<std::string> args;  // besides --headless, --record and --dump
  std::string script;             // passed with --script when set
  friend void PrintTo(const Recorded& r, std::ostream* os) { *os << r.name; }
};

class Replay : public ::testing::TestWithParam<Recorded> {};

TEST_P(Replay, OfARecordingGivesAByteIdenticalDump) {
  TempDir dir;
  std::vector<std::string> args = {"--headless", "--record", dir.file("rec.txt"), "--dump", dir.file("first.json")};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  if (!GetParam().script.empty()) {
    writeTextFile(dir.file("input.txt"), GetParam().script);
    args.insert(args.end(), {"--script", dir.file("input.txt")});
  }
  RunResult first = runTwinblade(args);
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string recording = text(dir.file("rec.txt"));
  EXPECT_NE(recording.find("# seed "), std::string::npos) << recording;
  EXPECT_NE(recording.find("# options: "), std::string::npos) << recording;

  std::vector<std::string> replay = replayArguments(dir.file("rec.txt"));
  ASSERT_FALSE(replay.empty()) << recording;
  EXPECT_EQ(std::find(replay.begin(), replay.end(), "--autoplay"), replay.end());
  replay.insert(replay.end(), {"--dump", dir.file("second.json")});
  RunResult second = runTwinblade(replay);
  ASSERT_EQ(second.status, 0) << second.output;
  const std::string a = text(dir.file("first.json")), b = text(dir.file("second.json"));
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the replay's dump differs; recording:\n" << recording;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Replay,
    ::testing::Values(
        // Every kind of input on the showcase: taps by pixel and at the
        // centre, clicks that work and that are stopped, keys, focus.
        Recorded{"scripted_showcase",
                 {"--scene", "2", "--seed", "4", "--frames", "150", "--now", "2026-12-23T10:00:00Z"},
                 "0.1 tap 100 200\n0.2 click Canvas/Buttons/Fill\n0.4 click Canvas/Buttons/Popup\n0.5 tap\n"
                 "0.6 tap\n0.9 key back\n1.0 key delete\n1.2 focus lost\n1.3 focus gained\n1.5 click Nowhere/Button\n"
                 "1.7 tap 270 480\n"},
        // The bots playing: their taps and clicks are the recording.
        Recorded{"juice_autoplay", {"--scene", "juice", "--autoplay", "--seed", "3", "--seconds", "30"}, ""},
        Recorded{"knife_autoplay", {"--scene", "knife", "--autoplay", "--seed", "5", "--seconds", "30"}, ""},
        // A run that ends by the script's quit rather than a frame count.
        Recorded{"ended_by_quit", {"--scene", "2", "--seed", "11"}, "0.3 tap 50 60\n0.8 quit\n"}),
    [](const ::testing::TestParamInfo<Recorded>& info) { return std::string(info.param.name); });

TEST(Recording, BesideTheLogIsKeptWhenAnErrorWasLoggedAndOnlyThen) {
  TempDir dir;
  writeTextFile(dir.file("bad.txt"), "0.2 tap 10 20\n0.5 click Nowhere/Button\n");
  writeTextFile(dir.file("good.txt"), "0.2 tap 10 20\n");
  for (const char* script : {"bad", "good"}) {
    const std::string log = dir.file(std::string(script) + ".log");
    RunResult r = runTwinblade({"--headless", "--scene", "2", "--frames", "60", "--log", log, "--script",
                                dir.file(std::string(script) + ".txt")});
    ASSERT_EQ(r.status, 0) << r.output;
    const bool kept = std::filesystem::exists(log + ".input");
    if (std::string(script) == "bad") {
      ASSERT_TRUE(kept);
      const std::string rec = text(log + ".input");
      EXPECT_NE(rec.find("tap 10 20"), std::string::npos) << rec;
      EXPECT_NE(rec.find("click Nowhere/Button"), std::string::npos) << rec;
      EXPECT_NE(rec.find("error (1 so far): click: no button at 'Nowhere/Button'"), std::string::npos) << rec;
    } else {
      EXPECT_FALSE(kept);
    }
  }
}

TEST(Recording, OfAKilledRunHoldsTheInputSoFar) {
  TempDir dir;
  writeTextFile(dir.file("s.txt"), "0.1 tap 10 20\n0.2 key back\n");
  Spawned run({"--headless", "--scene", "2", "--seconds", "100000", "--script", dir.file("s.txt"), "--record",
               dir.file("rec.txt"), "--data-dir", dir.path()},
              dir.file("out.txt"));
  ASSERT_TRUE(waitFor([&] { return text(dir.file("rec.txt")).find("key back") != std::string::npos; }))
      << text(dir.file("out.txt"));
  EXPECT_EQ(run.stop(SIGKILL), -SIGKILL);
  const std::string rec = text(dir.file("rec.txt"));
  EXPECT_NE(rec.find("tap 10 20"), std::string::npos) << rec;
  EXPECT_EQ(rec.find("quit"), std::string::npos) << rec;
}

TEST(Recording, OfARunEndedBySigtermEndsWithItsQuitAndTheDumpIsWritten) {
  TempDir dir;
  writeTextFile(dir.file("s.txt"), "0.1 tap 10 20\n");
  Spawned run({"--headless", "--scene", "2", "--seconds", "100000", "--script", dir.file("s.txt"), "--record",
               dir.file("rec.txt"), "--dump", dir.file("d.json"), "--data-dir", dir.path()},
              dir.file("out.txt"));
  ASSERT_TRUE(waitFor([&] { return text(dir.file("rec.txt")).find("tap 10 20") != std::string::npos; }));
  EXPECT_EQ(run.stop(SIGTERM), 0) << text(dir.file("out.txt"));
  EXPECT_NE(text(dir.file("rec.txt")).find(" quit\n"), std::string::npos);
  Value dump;
  std::string error;
  EXPECT_TRUE(parseJson(text(dir.file("d.json")), dump, error)) << error;
}

}  // namespace
}  // namespace tb::test
