// The quick JSON path gives the general parser's Value for everything it
// takes, and gives up on what it does not (the general parser then decides,
// with its own messages): every JSON file of the game, a table of edge
// cases, and seeded mutations of a scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/io/JsonQuick.h"

namespace tb::test {
namespace {

// Whatever the quick path takes, it takes as the general parser does.
void agrees(const std::string& text, const std::string& what) {
  // Both parsers read the same text into separate values, so neither can lean on what the other
  // left behind.
  Value quick, general;
  std::string error;
  const bool generalOk = parseJsonGeneral(text, general, error);
  // A refusal by the quick path is not a failure, whatever the general parser says. Taking a text
  // that the general parser refuses is one.
  if (parseJsonQuickly(text, quick)) {
    ASSERT_TRUE(generalOk) << what << ": the quick path took what the general parser refuses: " << error;
    EXPECT_TRUE(quick == general) << what;
  }
  // The combined entry point has to succeed exactly when the general parser does, and with the
  // same error text, so a caller can't tell from a failure that a quick attempt came first.
  Value viaBoth;
  std::string viaError;
  EXPECT_EQ(parseJson(text, viaBoth, viaError), generalOk) << what;
  EXPECT_EQ(viaError, error) << what;
}

TEST(JsonQuick, TakesEveryJsonFileOfTheGameAsTheGeneralParserDoes) {
  int files = 0;
  for (const char* dir : {"/scenes", "/assets", "/tests/fixtures"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(TB_SOURCE_ROOT) + dir)) {
      if (e.path().extension() != ".json") continue;
      std::string text;
      ASSERT_TRUE(readTextFile(e.path().string(), text));
      Value quick;
      const bool taken = parseJsonQuickly(text, quick);
      std::string error;
      Value general;
      // Valid files under a scenes folder must go the quick way, as falling back would give the
      // right value but lose the speed unnoticed. Files elsewhere may fall back.
      if (parseJsonGeneral(text, general, error) && e.path().string().find("/scenes/") != std::string::npos) {
        EXPECT_TRUE(taken) << e.path() << ": a valid scene goes the quick way";
      }
      agrees(text, e.path().string());
      ++files;
    }
  // Guards against a wrong source root or an empty walk, where the loop would check nothing and
  // still pass.
  EXPECT_GT(files, 10);
}

TEST(JsonQuick, EdgeCasesAgreeOrGoToTheGeneralParser) {
  // No outcome is listed per case, since agreement is the whole demand. Several entries sit on
  // either side of a limit, such as 9223372036854775807 and the number after it, or 256 and 257
  // nested brackets. The entries with a NUL byte are built with a length, because a plain literal
  // would end at that byte.
  const std::vector<std::string> cases = {
      "",
      " ",
      "{}",
      "[]",
      " {\"a\": 1} trailing",
      "0",
      "-0",
      "01",
      "[01]",
      "1.",
      "1.5e",
      "1e5",
      "1E+5",
      "-1.25e-3",
      "0.1",
      "1e400",
      "-1e400",
      "1e-400",
      "4.9e-324",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "-9223372036854775809",
      "18446744073709551616",
      "[1, 2.0, -3]",
      "true",
      "truex",
      "nul",
      "[true, false, null]",
      "\"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"",
      "\"\\u0041\\u00e9\\u20ac\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"",
      "\"\\ude00\"",
      "\"\\ud83dx\"",
      "\"\\u12g4\"",
      "\"\\x\"",
      "\"tab\there\"",
      "\"\x7f\"",
      "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"",
      "\"\xc0\xaf\"",
      "\"\xed\xa0\x80\"",
      "\"\xf4\x90\x80\x80\"",
      "\"\xe0\x80\xaf\"",
      "\"\xc3\"",
      "\"\x80\"",
      "\xef\xbb\xbf{}",
      "{\"a\": 1, \"a\": 2}",
      "{\"a\" 1}",
      "{\"a\": 1,}",
      "[1,]",
      "[1 2]",
      "{\"a\": [1, {\"b\": \"c\"}], \"d\": {}}",
      "{1: 2}",
      "\"unterminated",
      "[",
      "\t\r\n[\t1\r\n]",
      std::string("\"nul\0byte\"", 11),
      std::string("[1]\0", 4),
      std::string(256, '[') + std::string(256, ']'),
      std::string(257, '[') + std::string(257, ']'),
  };
  for (const std::string& c : cases) agrees(c, "case '" + c + "'");
}

TEST(JsonQuick, SeededMutationsOfASceneAgree) {
  std::string scene;
  ASSERT_TRUE(readTextFile(TB_SOURCE_ROOT "/scenes/showcase.json", scene));
  // The seed is fixed and mt19937 gives the same sequence on every platform, so the round number
  // in a failure message is enough to repeat it with the same scene.
  std::mt19937 random(12);
  const std::string bytes = "{}[]\",:\\0123456789.eE+-tfnul \n\x80\xc3\xa9";
  for (int round = 0; round < 300; ++round) {
    std::string text = scene;
    // One to three edits per round keep the text close to valid JSON, so the parsers get well past
    // the first bytes before they meet the damage.
    for (int k = 0, n = 1 + int(random() % 3); k < n; ++k) {
      const std::size_t at = random() % text.size();
      switch (random() % 3) {
        case 0:
          text[at] = bytes[random() % bytes.size()];
          break;
        case 1:
          // Removes one to four bytes. Near the end erase stops at the last byte, so the count
          // needs no check.
          text.erase(at, 1 + random() % 4);
          break;
        default:
          text.insert(at, 1, bytes[random() % bytes.size()]);
      }
    }
    agrees(text, "mutation " + std::to_string(round));
  }
}

}  // namespace
}  // namespace tb::test
