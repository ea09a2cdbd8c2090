/*
 * Writes scene files into a temporary folder and loads them through the loader of a test world. A
 * table of broken scenes checks that loading fails, that the first message names the file, the
 * object and the field where there is one, and that the world stays empty. One good scene then
 * checks that references to templates, objects, components and assets end up at the right targets.
 * The last test runs the whole program on a broken scene and looks at its exit status and output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Json.h"
#include "tests/engine/Probe.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

struct BadCase {
  const char* what;
  const char* scene;     // the objects array
  const char* expected;  // the start of the first message
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }
};

class LoaderErrors : public ::testing::TestWithParam<BadCase> {};

// The folders, the asset and the template are the same for every row, so a row differs from the
// others just in its objects array.
TEST_P(LoaderErrors, NameFileObjectFieldAndBuildNothing) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes/templates"));
  std::filesystem::create_directories(dir.file("assets/sprites"));
  writeTextFile(dir.file("assets/sprites/knife.svg"), "<svg/>");
  // This template refers to itself. It is present for every row, but a single row names it, so the
  // others also show that an unused bad template does not get in the way of their own message.
  writeTextFile(dir.file("scenes/templates/Loop.json"),
                R"({"name": "Loop", "components": [{"type": "Probe", "target": {"template": "Loop"}}]})");
  // The wrapper puts 12 characters before the array, which counts for the column in a syntax
  // error. In the row that is not JSON the stray bracket is the 15th character of the array, hence
  // column 27.
  writeTextFile(dir.file("scenes/s.json"), std::string(R"({"objects": )") + GetParam().scene + "}");
  TestWorld tw(dir.path());
  std::vector<std::string> errors;
  EXPECT_FALSE(tw.loader().loadSceneFile("scenes/s.json", errors));
  // Stops the test here on an empty list, since the next line reads the first message.
  ASSERT_FALSE(errors.empty());
  // Compares just as many characters as the row gives, so a row may leave out the tail of a
  // message, as the one for the looping template does.
  EXPECT_EQ(errors[0].substr(0, std::string(GetParam().expected).size()), GetParam().expected) << errors[0];
  // A load is all or nothing: objects that were fine by themselves must not remain after an error
  // elsewhere in the file.
  EXPECT_TRUE(tw.world().roots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    ::testing::Values(
        BadCase{"unknown type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                "scenes/s.json: A: unknown component type 'Nope'"},
        BadCase{"unknown field",
                R"([{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe", "nope": 1}]}]}])",
                "scenes/s.json: A/B: Probe.nope: unknown field"},
        BadCase{"wrong type", R"([{"name": "A", "components": [{"type": "Probe", "count": "three"}]}])",
                "scenes/s.json: A: Probe.count: expected an integer, got a string"},
        BadCase{"dangling reference", R"([{"name": "A", "components": [{"type": "Probe", "target": "A/Ghost"}]}])",
                "scenes/s.json: A: Probe.target: no object at 'A/Ghost' in this file"},
        BadCase{"reference to an object without the component",
                R"([{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}])",
                "scenes/s.json: A: Probe.peer: 'B' has no test::Probe"},
        BadCase{"missing template",
                R"([{"name": "A", "components": [{"type": "Probe", "target": {"template": "Ghost"}}]}])",
                "scenes/s.json: A: Probe.target: no template 'Ghost' (scenes/templates/Ghost.json)"},
        BadCase{"missing asset",
                R"([{"name": "A", "components": [{"type": "Probe", "picture": "sprites/ghost.svg"}]}])",
                "scenes/s.json: A: Probe.picture: no asset at assets/sprites/ghost.svg"},
        BadCase{"asset outside assets/",
                R"([{"name": "A", "components": [{"type": "Probe", "picture": "../../etc/passwd"}]}])",
                "scenes/s.json: A: Probe.picture: asset path '../../etc/passwd' must stay under assets/"},
        BadCase{"bad element of a list", R"([{"name": "A", "components": [{"type": "Probe", "list": ["A", 3]}]}])",
                "scenes/s.json: A: Probe.list[1]: expected an object path, {\"template\": name} or null"},
        BadCase{"bad layer", R"([{"name": "A", "layer": 40}])",
                "scenes/s.json: A: layer: expected a physics layer number 0..31"},
        BadCase{"object without a name", R"([{"tag": "x"}])",
                "scenes/s.json: <object>: expected \"name\": a non-empty text without '/'"},
        BadCase{"a template that contains itself",
                R"([{"name": "A", "components": [{"type": "Probe", "target": {"template": "Loop"}}]}])",
                "scenes/s.json: A: Probe.target: template 'Loop' is bad:"},
        BadCase{"not JSON", R"([{"name": "A",]})", "scenes/s.json: line 1, column 27: syntax error"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      // Test names may hold letters, digits and underscores, so other characters are replaced:
      // "asset outside assets/" becomes asset_outside_assets_. Two rows must not end up with the
      // same name.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(Loader, GoodFileBuildsAndResolvesEveryKindOfReference) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes/templates"));
  std::filesystem::create_directories(dir.file("assets/sprites"));
  writeTextFile(dir.file("assets/sprites/knife.svg"), "<svg/>");
  writeTextFile(dir.file("scenes/templates/T.json"), R"({"name": "T"})");
  // A refers to B, which comes later in the file, so references can be resolved only once the
  // objects of the file exist.
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "target": {"template": "T"}, "peer": "B",
                                  "picture": "sprites/knife.svg", "list": ["B", null]}]},
    {"name": "B", "components": [{"type": "Probe"}]}]})");
  TestWorld tw(dir.path());
  std::vector<std::string> errors;
  // The message is read only if there is one, as a load that succeeds leaves nothing to index.
  ASSERT_TRUE(tw.loader().loadSceneFile("scenes/s.json", errors)) << (errors.empty() ? "" : errors[0]);
  auto* a = tw.world().find("A")->getComponent<Probe>();
  EXPECT_TRUE(a->target->isTemplate());
  // The scene names an object, but the field wants a component, so the reference has to end at the
  // Probe on B and not at B itself.
  EXPECT_EQ(a->peer.get(), tw.world().find("B")->getComponent<Probe>());
  EXPECT_EQ(a->picture.path, "sprites/knife.svg");
  EXPECT_EQ(a->list[0].get(), tw.world().find("B"));
  // A null in a list keeps its place as an unset reference. Dropping it would shift the elements
  // behind it.
  EXPECT_FALSE(a->list[1].isSet());
}

TEST(Loader, BadDataInTheBinaryExitsWithStatusTwo) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes"));
  // The scene is named relative to the scenes folder, whereas the error message below gives the
  // path from the root.
  writeTextFile(dir.file("scenes/build.json"), R"({"scenes": ["s.json"]})");
  writeTextFile(dir.file("scenes/s.json"),
                R"({"objects": [{"name": "K", "components": [{"type": "TrignometricMovement", "Distance": 3}]}]})");
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--root", dir.path()});
  EXPECT_EQ(r.status, 2);
  // Searches the whole output, because the message need not be its first line. The field wants
  // three numbers, so the single number 3 is refused.
  EXPECT_NE(r.output.find("scenes/s.json: K: TrignometricMovement.Distance: expected an array of 3 numbers"),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace tb::test
