// The script parser: quoted arguments, and the line-numbered refusals.

#include <gtest/gtest.h>

#include "app/Script.h"

namespace tb::test {
namespace {

// Each row is parsed as a script of its own. The rows pin down where an argument ends: inside
// quotes, spaces and '#' are plain text, so "Canvas/#1 Play" arrives whole, while a '#' after the
// closing quote starts a comment even with no space before it. Tabs separate words as spaces do,
// and a trailing carriage return is dropped.
TEST(Script, AQuotedArgumentKeepsItsSpacesAndHashes) {
  struct Case {
    const char* line;
    ScriptAction::Kind kind;
    const char* text;
  };
  const Case cases[] = {
      {R"(1 click "Main Camera/Canvas/Play")", ScriptAction::Kind::Click, "Main Camera/Canvas/Play"},
      {R"(1 click "Canvas/Play"   # a comment after the quote)", ScriptAction::Kind::Click, "Canvas/Play"},
      {R"(1 click "Canvas/Play"# no space before the comment)", ScriptAction::Kind::Click, "Canvas/Play"},
      {R"(1 click "Canvas/#1 Play")", ScriptAction::Kind::Click, "Canvas/#1 Play"},
      {"1 click Canvas/Play", ScriptAction::Kind::Click, "Canvas/Play"},
      {"1 click Canvas/Play # unquoted, as before", ScriptAction::Kind::Click, "Canvas/Play"},
      {"1\tclick\t\"Tabbed Path\"\r", ScriptAction::Kind::Click, "Tabbed Path"},
      {R"(1 dump "my dumps/state.json")", ScriptAction::Kind::Dump, "my dumps/state.json"},
      {R"(1 screenshot "shot 1.png")", ScriptAction::Kind::Screenshot, "shot 1.png"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptAction> actions;
    std::string error;
    ASSERT_TRUE(parseScript(c.line, "s.txt", actions, error)) << c.line << ": " << error;
    // This has to be an ASSERT, since the checks below index actions[0].
    ASSERT_EQ(actions.size(), 1u) << c.line;
    EXPECT_EQ(actions[0].kind, c.kind) << c.line;
    EXPECT_EQ(actions[0].text, c.text) << c.line;
  }
}

// The whole message is compared, prefix included, so a change of wording in the parser has to be
// repeated here.
TEST(Script, ABadQuoteIsAnErrorOnItsLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"0.5 tap\n1 click \"Main Camera/Play\n", "s.txt:2: unterminated quote"},
      {"1 click \"Main Camera\"/Play\n", "s.txt:1: expected a space after the closing quote, got '/'"},
      {"1 click \"A\"\"B\"\n", "s.txt:1: expected a space after the closing quote, got '\"'"},
      {"1 click Main\" Camera\"\n", "s.txt:1: a quote inside a word; quote the whole word"},
      {"1 click \"Main Camera\" Play\n", "s.txt:1: click: expected one argument (quote it if it holds spaces)"},
      {"1 click Main Camera/Play\n", "s.txt:1: click: expected one argument (quote it if it holds spaces)"},
      {"1 click \"\"\n", "s.txt:1: click: the argument is empty"},
      {"# \"an unterminated quote in a comment is fine\"\n2 dump \"x\n", "s.txt:2: unterminated quote"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptAction> actions;
    std::string error;
    EXPECT_FALSE(parseScript(c.script, "s.txt", actions, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
}

}  // namespace
}  // namespace tb::test
