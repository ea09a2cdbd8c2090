// Bad settings files never crash the game: seeded mutations of the example
// settings file (every block it has) go through the real app. Each run either
// plays (exit 0) or stops before the first frame with status 2 and a message
// naming the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/base/Random.h"
#include "engine/io/Json.h"
#include "tests/support/AppRun.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

std::string text(std::size_t n, char c) { return std::string(n, c); }

// Wrong kinds, numbers at and past every edge, texts that are long, empty,
// binary or almost right.
Value badValue(Random& r) {
  static const Value values[] = {Value(),
                                 Value(true),
                                 Value(false),
                                 Value(0),
                                 Value(-1),
                                 Value(2),
                                 Value(-1e9),
                                 Value(1e300),
                                 Value(-1e300),
                                 Value(1e-300),
                                 Value(std::numeric_limits<std::int64_t>::min()),
                                 Value(std::numeric_limits<std::int64_t>::max()),
                                 Value(0.5),
                                 Value(""),
                                 Value(text(100000, 'x')),
                                 Value(std::string("\0\xff\xfe\n\"\\", 6)),
                                 Value("none"),
                                 Value("auto"),
                                 Value("http://"),
                                 Value("file:///etc/passwd"),
                                 Value("javascript:alert(1)"),
                                 Value::array(),
                                 Value::object()};
  return values[r.range(0, static_cast<int>(std::size(values)))];
}

// One change somewhere in the file: a value replaced, a key dropped or
// added, a block replaced whole.
void mutate(Value& settings, Random& r) {
  auto& blocks = settings.asObject();
  if (blocks.empty()) return;
  auto& [blockName, block] = blocks[static_cast<std::size_t>(r.range(0, static_cast<int>(blocks.size())))];
  const int pick = r.range(0, 10);
  if (pick == 0 || !block.isObject() || block.size() == 0) {
    block = badValue(r);
    return;
  }
  auto& keys = block.asObject();
  const std::size_t i = static_cast<std::size_t>(r.range(0, static_cast<int>(keys.size())));
  if (pick == 1)
    keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
  else if (pick == 2)
    block.set("noSuchKey", badValue(r));
  else
    keys[i].second = badValue(r);
}

struct Tally {
  int played = 0, refused = 0;
};

void expectStartsOrRefuses(const AppRun& run, const std::string& file, const std::string& what, Tally& tally) {
  if (run.status == 0) {
    ++tally.played;
    return;
  }
  ++tally.refused;
  EXPECT_EQ(run.status, 2) << what << "\n" << run.stderrText;
  EXPECT_NE(run.stderrText.find(file), std::string::npos) << what << "\n" << run.stderrText;
}

TEST(Fuzz, BadSettingsFilesStartTheGameOrStopItWithAMessage) {
  Value example;
  std::string error, exampleText;
  ASSERT_TRUE(readTextFile(TB_FIXTURES "/../../settings.example.json", exampleText));
  ASSERT_TRUE(parseJson(exampleText, example, error)) << error;
  ASSERT_TRUE(example.isObject());

  TempDir dir;
  const std::string file = dir.file("settings.json");
  Random r(20261223);
  Tally tally;
  for (int i = 0; i < 24; ++i) {
    std::string contents;
    if (i % 4 == 3) {
      // Damaged text: cut short, or a byte changed.
      contents = example.toPrettyJson(1);
      const std::size_t at = static_cast<std::size_t>(r.range(0, static_cast<int>(contents.size())));
      if (r.range(0, 2) == 0)
        contents.resize(at);
      else
        contents[at] = static_cast<char>(r.range(0, 256));
    } else {
      Value v = example;
      for (int m = r.range(1, 4); m > 0; --m) mutate(v, r);
      contents = v.toJson();
    }
    writeTextFile(file, contents);
    TempDir data;
    Options o = gameRun(i % 2, data.path(), 2.0);
    o.settingsFile = file;
    o.seed = static_cast<std::uint64_t>(i);
    expectStartsOrRefuses(runApp(o), file, "case " + std::to_string(i) + ": " + contents.substr(0, 2000), tally);
  }
  // The cases reach both ends: some files play, some are refused.
  EXPECT_GT(tally.played, 0);
  EXPECT_GT(tally.refused, 0);
}

}  // namespace
}  // namespace tb::test
