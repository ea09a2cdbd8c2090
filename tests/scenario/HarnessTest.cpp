/*
 * Runs the whole program with given command lines and judges it by its exit status, its output and
 * the dump it writes. Scripts, dumps and a small scene tree live in temporary directories, so the
 * tests leave the repository's files alone. Status 0 stands for a run that went through, and
 * status 2 for refused arguments, scripts or scene data, which must come with a message naming the
 * culprit.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(Harness, TwoRunsWithTheSameInputsGiveIdenticalDumps) {
  TempDir dir;
  writeTextFile(dir.file("script.txt"), "0.1 tap 100 200\n0.3 key back\n0.5 focus lost\n0.6 focus gained\n");
  std::string dumps[2];
  for (int i = 0; i < 2; ++i) {
    // Separate dump files, so that a second run that wrote nothing cannot pass on the first one's
    // dump.
    std::string dump = dir.file("dump" + std::to_string(i) + ".json");
    RunResult r = runTwinblade({"--headless", "--seed", "9", "--frames", "90", "--now", "2026-12-23T10:00:00Z",
                                "--script", dir.file("script.txt"), "--dump", dump});
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(readTextFile(dump, dumps[i]));
  }
  // The texts are compared whole, so even the order of keys and the format of numbers must repeat.
  // One of the two is then enough for the checks below.
  EXPECT_EQ(dumps[0], dumps[1]);
  Value v;
  std::string error;
  ASSERT_TRUE(parseJson(dumps[0], v, error)) << error;
  EXPECT_EQ(v.find("frame")->asInt(), 90);
  for (const char* key : {"time", "scene", "orientation", "window", "store", "classWide", "objects", "log", "toasts",
                          "sounds", "ads", "urls", "vibrations"})
    EXPECT_NE(v.find(key), nullptr) << key;
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores.
struct BadInvocation {
  const char* name;
  std::vector<std::string> args;
  std::string script;  // written to a file and passed with --script when set
  std::string expected;
  // GoogleTest finds this by its name and prints the case's name in failures instead of the
  // struct's raw bytes.
  friend void PrintTo(const BadInvocation& b, std::ostream* os) { *os << b.name; }
};

class HarnessRefuses : public ::testing::TestWithParam<BadInvocation> {};

TEST_P(HarnessRefuses, WithAMessageAndStatusTwo) {
  TempDir dir;
  std::vector<std::string> args = GetParam().args;
  if (!GetParam().script.empty()) {
    // The directory differs from run to run, so the expected messages start at the file name, as
    // in "s.txt:2: ...".
    writeTextFile(dir.file("s.txt"), GetParam().script);
    args.push_back("--script");
    args.push_back(dir.file("s.txt"));
  }
  RunResult r = runTwinblade(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

// The script cases also fix the line count: it starts at 1, and in "0.5 tap\n1 jump\n" the first
// line is accepted and the second is reported. The --set cases fail at three successive points:
// the value is not JSON, no such object has the component, or the component lacks the field.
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

// The juice scene as build index 0 and a scene with bad data as index 1: the
// start does not read index 1, its load in play ends the run with status 2,
// and --validate finds it without playing.
TEST(Harness, AnotherScenesBadDataIsReportedAtItsLoadOrByValidate) {
  namespace fs = std::filesystem;
  const std::string repo = TB_FIXTURES "/../..";
  TempDir root;
  // The scenes directory is a real one with just the templates linked into it, because build.json
  // and bad.json must differ from what the repository has. It has to exist before anything is put
  // in it.
  fs::create_directories(root.file("scenes"));
  // A relative link target would be looked up from the link's own directory, not from the working
  // directory, hence the absolute paths.
  fs::create_directory_symlink(fs::absolute(repo + "/assets"), root.file("assets"));
  fs::create_directory_symlink(fs::absolute(repo + "/scenes/templates"), root.file("scenes/templates"));
  fs::copy_file(repo + "/scenes/juice.json", root.file("scenes/juice.json"));
  writeTextFile(root.file("scenes/build.json"), R"({"scenes": ["juice.json", "bad.json"]})");
  // Valid JSON with a known component, so the fault shows when the field is read: Distance is a
  // number where an array of three is needed.
  writeTextFile(root.file("scenes/bad.json"),
                R"({"objects": [{"name": "K", "components": [{"type": "TrignometricMovement", "Distance": 3}]}]})");
  // This button loads build index 1, here the bad scene; the case that uses the script runs for 3
  // s, well past the click.
  writeTextFile(root.file("knife.txt"), "0.5 click Canvas/Menu/KnifeGameButton/Button\n");
  const std::string message = "scenes/bad.json: K: TrignometricMovement.Distance: expected an array of 3 numbers";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {"played without loading it", {"--headless", "--root", root.path(), "--seconds", "1"}, 0},
      {"loaded in play",
       {"--headless", "--root", root.path(), "--seconds", "3", "--script", root.file("knife.txt")},
       2},
      {"validated", {"--validate", "--root", root.path()}, 2},
      {"the repository's scenes validated", {"--validate"}, 0},
  };
  for (const Case& c : cases) {
    RunResult r = runTwinblade(c.args);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.output;
    // Ties the message to the status both ways: it must be there with status 2 and absent with
    // status 0.
    EXPECT_EQ(r.output.find(message) != std::string::npos, c.status == 2) << c.what << "\n" << r.output;
  }
}

TEST(Harness, SetOverridesAFieldAsTheSceneLoads) {
  TempDir dir;
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--set", "Knife:TrignometricMovement.Distance=[0,7,0]",
                              "--dump", dir.file("d.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string text;
  ASSERT_TRUE(readTextFile(dir.file("d.json"), text));
  // Matches the dump's text as written, where whole numbers carry a decimal: the 7 given on the
  // command line comes back as 7.0.
  EXPECT_NE(text.find("\"Distance\": [0.0, 7.0, 0.0]"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
