/*
 * Runs the real binary on a small data folder with one mistake in it, and checks that the run ends
 * with status 2 and names the mistake. Each case supplies the components of one object, "Thing";
 * the test writes them into a scene beside sprites shared by the cases, starts the program
 * headless and searches its output for the expected message.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

struct BadScene {
  const char* name;
  std::string components;  // of the object "Thing"
  std::string expected;
  // GoogleTest prints a parameter through this function, so a failing case shows its name and not
  // the bytes of the struct.
  friend void PrintTo(const BadScene& b, std::ostream* os) { *os << b.name; }
};

class BadUiData : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadUiData, IsReportedBeforeTheFirstFrameWithStatusTwo) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes"));
  std::filesystem::create_directories(dir.file("assets/sprites"));
  writeTextFile(dir.file("assets/sprites/bad.svg"), "this is no picture\n");
  writeTextFile(
      dir.file("assets/sprites/ok.svg"),
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect width=\"10\" height=\"10\"/></svg>");
  // The picture itself parses; its outline file declares just two points, which is what the "bad
  // declared outline" case is about.
  writeTextFile(dir.file("assets/sprites/ok.outline.json"), "{\"outline\": [[0, 0], [1, 1]]}");
  writeTextFile(dir.file("scenes/build.json"), R"({"scenes": ["bad.json"]})");
  // "Target" is a sound object with a PanelGroup, so a binding aimed at it can fail over its
  // operation or its argument alone. The case's components are spliced into the list of "Thing" as
  // raw JSON.
  writeTextFile(dir.file("scenes/bad.json"),
                R"({"objects": [{"name": "Target", "components": [{"type": "PanelGroup"}]},
                                {"name": "Thing", "components": [)" +
                    GetParam().components + "]}]}");
  RunResult r = runTwinblade({"--headless", "--root", dir.path(), "--frames", "1"});
  EXPECT_EQ(r.status, 2) << r.output;
  // The message is searched for as a part of the output, so a case may leave out the scene's path
  // and start at "Thing:", or stop before the details, as the outline case does.
  EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

// The binding cases break one part of an onClick entry each: the operation, the type, the
// component on the target, the argument and the target's path. An entry without "target" is looked
// up on its own object, hence "'Thing' has no PanelGroup".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadUiData,
    ::testing::Values(
        BadScene{"missing picture", R"({"type": "SpriteRenderer", "sprite": "sprites/none.svg"})",
                 "scenes/bad.json: Thing: SpriteRenderer.sprite: no asset at assets/sprites/none.svg"},
        BadScene{"picture that does not parse", R"({"type": "Image", "sprite": "sprites/bad.svg"})",
                 "scenes/bad.json: Thing: Image.sprite: assets/sprites/bad.svg does not parse as SVG"},
        BadScene{"bad declared outline", R"({"type": "SpriteRenderer", "sprite": "sprites/ok.svg"})",
                 "Thing: SpriteRenderer.sprite: "},
        BadScene{"unknown operation",
                 R"({"type": "Button", "onClick": [{"target": "Target", "call": "PanelGroup.Open"}]})",
                 "scenes/bad.json: Thing: Button.onClick[0]: PanelGroup has no operation 'Open'"},
        BadScene{"unknown type", R"({"type": "Button", "onClick": [{"call": "Nothing.Show"}]})",
                 "Thing: Button.onClick[0]: no component type 'Nothing'"},
        BadScene{"target without the component", R"({"type": "Button", "onClick": [{"call": "PanelGroup.Show"}]})",
                 "Thing: Button.onClick[0]: 'Thing' has no PanelGroup"},
        BadScene{"argument of the wrong kind",
                 R"({"type": "Button", "onClick": [{"target": "Target", "call": "PanelGroup.Show", "arg": 3}]})",
                 "Thing: Button.onClick[0]: PanelGroup.Show takes no argument"},
        BadScene{"missing target",
                 R"({"type": "Button", "onClick": [{"target": "Nobody", "call": "PanelGroup.Show"}]})",
                 "Thing: Button.onClick[0].target: no object at 'Nobody'"}));

}  // namespace
}  // namespace tb::test
