#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(Harness, TwoRunsWithTheSameInputsGiveIdenticalDumps) {
  TempDir dir;
  writeTextFile(dir.file("script.txt"), "0.1 tap 100 200\n0.3 key back\n0.5 focus lost\n0.6 focus gained\n");
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    std::string dump = dir.file("dump" + std::to_string(i) + ".json");
    RunResult r = runTwinblade({"--headless", "--seed", "9", "--frames", "90", "--now", "2026-12-23T10:00:00Z",
                                "--script", dir.file("script.txt"), "--dump", dump});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(readTextFile(dump, dumps[i]));
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  Value v;
  std::string error;
  ASSERT_TRUE(parseJson(dumps[0], v, error)) << error;
  EXPECT_EQ(v.find("frame")->asInt(), 90);
  for (const char* key : {"time", "scene", "orientation", "window", "store", "classWide", "objects", "log", "toasts",
                          "sounds", "ads", "urls", "vibrations"})
    EXPECT_NE(v.find(key), nullptr) << key;
}

struct BadInvocation {
  const char* name;
  std::vector<std::string> args;
  std::string script;  // written to a file and passed with --script when set
  std::string expected;
  friend void PrintTo(const BadInvocation& b, std::ostream* os) { *os << b.name; }
};

class HarnessRefuses : public ::testing::TestWithParam<BadInvocation> {};

TEST_P(HarnessRefuses, WithAMessageAndStatusTwo) {
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  if (!GetParam().script.empty()) {
    writeTextFile(dir.file("s.txt"), GetParam().script);
    args.push_back("--script");
    args.push_back(dir.file("s.txt"));
  }
  RunResult r = runTwinblade(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HarnessRefuses,
    ::testing::Values(
        BadInvocation{"unknown_option", {"--bogus"}, "", "unknown option '--bogus'"},
        BadInvocation{"missing_value", {"--frames"}, "", "--frames needs a value"},
        BadInvocation{"bad_dt", {"--dt", "zero"}, "", "--dt: 'zero' is not a frame time"},
        BadInvocation{"missing_scene", {"--scene", "9", "--headless"}, "", "--scene: there is no build index 9"},
        BadInvocation{"bad_now", {"--now", "yesterday"}, "", "--now: 'yesterday' is not an ISO-8601 date-time"},
        BadInvocation{"bad_pref", {"--pref", "Coins=lots"}, "", "--pref: 'Coins=lots' is not KEY=INT"},
        BadInvocation{
            "set_not_json", {"--headless", "--set", "Knife:TrignometricMovement.Distance=[0,1,0"}, "", "is not JSON"},
        BadInvocation{"set_unknown_object",
                      {"--headless", "--set", "Nowhere:TrignometricMovement.Distance=[0,1,0]"},
                      "",
                      "no object 'Nowhere' with a TrignometricMovement"},
        BadInvocation{"set_unknown_field",
                      {"--headless", "--set", "Knife:TrignometricMovement.Nope=1"},
                      "",
                      "Knife: TrignometricMovement.Nope: unknown field"},
        BadInvocation{"script_unknown_action", {"--headless"}, "0.5 tap\n1 jump\n", "s.txt:2: unknown action 'jump'"},
        BadInvocation{"script_bad_time", {"--headless"}, "soon tap\n", "s.txt:1: expected the time in seconds first"},
        BadInvocation{"script_bad_key", {"--headless"}, "1 key space\n", "s.txt:1: key: expected back or delete"},
        BadInvocation{"script_unterminated_quote",
                      {"--headless"},
                      "0.5 tap\n1 click \"Canvas/Pl\n",
                      "s.txt:2: unterminated quote"}),
    [](const ::testing::TestParamInfo<BadInvocation>& info) { return std::string(info.param.name); });

TEST(Harness, SetOverridesAFieldAsTheSceneLoads) {
  TempDir dir;
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--set", "Knife:TrignometricMovement.Distance=[0,7,0]",
                              "--dump", dir.file("d.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string text;
  ASSERT_TRUE(readTextFile(dir.file("d.json"), text));
  EXPECT_NE(text.find("\"Distance\": [0.0, 7.0, 0.0]"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
