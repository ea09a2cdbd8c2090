// The settings blocks of the reward timers' clock and of the standalone ads
// wrapper: a bad block stops the app before the first frame, with the file
// and the key named, and status 2.

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Feeds settings files to the real program and checks how it starts. Each BadBlock is one
// parameter of RewardSettingsRefused: its settings text is written to a temporary file, passed
// with --settings, and the output is searched for the file's path followed by the expected text. A
// separate test gives a well-formed block and requires status 0, so refusing everything would not
// pass.
struct BadBlock {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;
  const char* settings;
  const char* expected;  // after "FILE: "
};

class RewardSettingsRefused : public ::testing::TestWithParam<BadBlock> {};

TEST_P(RewardSettingsRefused, NamesTheFileAndTheKey) {
  TempDir dir;
  const std::string file = dir.file("settings.json");
  writeTextFile(file, GetParam().settings);
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--settings", file});
  EXPECT_EQ(r.status, 2) << r.output;
  // The path is the temporary one made above, so the message has to repeat the argument as given,
  // for example that path, then ": clock: expected an object".
  EXPECT_NE(r.output.find(file + ": " + GetParam().expected), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardSettingsRefused,
    ::testing::Values(BadBlock{"notAnAddress", R"({"clock": {"worldClockUrl": "file:///etc/passwd"}})",
                               "clock.worldClockUrl: expected an http:// or https:// address"},
                      BadBlock{"wrongKind", R"({"clock": {"useWorldClockApi": "yes"}})",
                               "clock.useWorldClockApi: expected true or false"},
                      BadBlock{"unknownKey", R"({"clock": {"format": "yyyy"}})", "clock: unknown field 'format'"},
                      BadBlock{"notABlock", R"({"clock": 5})", "clock: expected an object"},
                      BadBlock{"adsManagerKind", R"({"adsManager": {"appId": 7}})",
                               "adsManager.appId: expected a string"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RewardSettings, AGoodBlockStarts) {
  TempDir dir;
  const std::string file = dir.file("settings.json");
  // Both blocks are given together, and useWorldClockApi is the boolean that the wrongKind case
  // replaces with a string.
  writeTextFile(file, R"({"clock": {"worldClockUrl": "https://clock.invalid/now", "useWorldClockApi": false},
                          "adsManager": {"appId": "placeholder"}})");
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--settings", file});
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace tb::test
