// Bad data never crashes: thousands of seeded mutations of a good scene file,
// of JSON text and of script lines go through the real readers. Each either
// loads or reports errors; under the sanitizer build any memory fault fails.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/Script.h"
#include "engine/base/Random.h"
#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// The references point down to a child, up to a parent, to nothing and to a template, so mutations
// can break each kind of lookup.
const char* goodScene = R"({"objects": [
  {"name": "A", "tag": "T", "layer": 2, "position": [1, 2], "rotation": 30, "scale": [1, 2, 1],
   "components": [{"type": "Probe", "label": "a", "count": 3, "target": "A/B", "peer": "A/B",
                   "list": ["A", null, {"template": "Blade"}], "picture": "sprites/knife.svg"},
                  {"type": "TrignometricMovement", "Distance": [0, 1, 0], "MovementFrequency": [0, 2, 0]}],
   "children": [{"name": "B", "components": [{"type": "Probe", "label": "b", "peer": "A"}]}]}
]})";

// Replaces one value somewhere in the tree with something of another kind.
void mutate(Value& v, Random& r, int depth = 0) {
  static const Value replacements[] = {Value(),       Value(true),    Value(-1),       Value(1e300),
                                       Value(-1e300), Value(0.5),     Value("A/B/C"),  Value(""),
                                       Value("#zz"),  Value::array(), Value::object(), Value(std::int64_t(INT64_MIN)),
                                       Value("../x")};
  // Gives 0 to 9. A container with content is entered for 0 to 7 and replaced whole for 8 and 9; a
  // plain value or an empty container is always replaced.
  const int pick = r.range(0, 10);
  if ((v.isArray() || v.isObject()) && v.size() > 0 && pick < 8 && depth < 12) {
    std::size_t i = static_cast<std::size_t>(r.range(0, static_cast<int>(v.size())));
    Value& child = v.isArray() ? v.asArray()[i] : v.asObject()[i].second;
    // 0 drops a member of an object and 1 repeats an element of an array. In the other kind of
    // container the same number just descends.
    if (pick == 0 && v.isObject()) {
      v.asObject().erase(v.asObject().begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
    if (pick == 1 && v.isArray()) {
      v.push(child);
      return;
    }
    mutate(child, r, depth + 1);
    return;
  }
  v = replacements[r.range(0, static_cast<int>(std::size(replacements)))];
}

TEST(Fuzz, MutatedScenesLoadOrReportNeverCrash) {
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes/templates"));
  std::filesystem::create_directories(dir.file("assets/sprites"));
  writeTextFile(dir.file("assets/sprites/knife.svg"), "<svg/>");
  // The template and picture named by the good scene must exist here, or even unmutated parts of
  // it would refer to absent files.
  std::filesystem::copy_file(std::string(TB_FIXTURES) + "/scenes/templates/Blade.json",
                             dir.file("scenes/templates/Blade.json"));
  Value good;
  std::string error;
  ASSERT_TRUE(parseJson(goodScene, good, error)) << error;
  TestWorld tw(dir.path());
  Random r(2024);
  int loaded = 0, refused = 0;
  for (int i = 0; i < 1500; ++i) {
    // Each pass starts from a fresh copy, so damage does not pile up from pass to pass.
    Value v = good;
    for (int m = r.range(1, 4); m > 0; --m) mutate(v, r);
    writeTextFile(dir.file("scenes/s.json"), v.toJson());
    std::vector<std::string> errors;
    bool ok = tw.loader().loadSceneFile("scenes/s.json", errors);
    if (ok) {
      ++loaded;
      EXPECT_TRUE(errors.empty());
      // Lets the hooks of the loaded components run on the mutated values, since bad data may only
      // do harm there.
      tw.frames(1);
      // Loops over a copy, so the walk does not depend on what destroying does to the world's own
      // list.
      for (GameObject* root : std::vector<GameObject*>(tw.world().roots())) tw.world().destroy(*root);
      // Removal takes effect at the end of a frame. Without this one, objects left over would
      // break the check below that a refused load leaves the world empty.
      tw.frames(1);
    } else {
      ++refused;
      EXPECT_FALSE(errors.empty());
      EXPECT_TRUE(tw.world().roots().empty());
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, 0);
}

TEST(Fuzz, ArbitraryTextIsRefusedByTheJsonAndScriptReaders) {
  Random r(7);
  const std::string alphabet = "{}[]\":,0123456789.eE+-tfnul \\x\n#abc/";
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    for (int n = r.range(0, 80); n > 0; --n)
      text += alphabet[static_cast<std::size_t>(r.range(0, int(alphabet.size())))];
    Value v;
    std::string error;
    // Random text can be valid by chance, such as a single digit, so only a refusal is checked,
    // and it must give a reason.
    if (!parseJson(text, v, error)) {
      EXPECT_FALSE(error.empty());
    }
    std::vector<ScriptAction> actions;
    if (!parseScript(text, "s.txt", actions, error)) {
      // Finding the name at position 0 means the message starts with it. The string may still hold
      // the JSON reader's message, so this also shows that the script reader wrote its own.
      EXPECT_EQ(error.rfind("s.txt:", 0), 0u);
    }
  }
  // Nesting deep enough to exhaust a recursive reader's stack is refused.
  Value v;
  std::string error;
  EXPECT_FALSE(parseJson(std::string(100000, '['), v, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
