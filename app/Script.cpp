/*
 * Turns the text of an input script into a list of timed actions, stopping at the first bad line
 * with a message that gives the file and line number. Each line is cut into words: the first must
 * be a time, the second picks the action and decides which arguments are accepted. Actions are
 * appended to `out` as lines are read, so after a failure it still holds those from the lines
 * before, unsorted. On success all of `out` is sorted by time, including anything it held on
 * entry.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tb {

namespace {
// Accepts a word only if strtod uses it up to its last character and the result is finite: "1.5"
// passes, while "1.5s", "inf" and "1e999" do not. `out` may be overwritten even when this returns
// false.
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into words. A word in double quotes keeps its spaces and '#'
// (paths such as "Main Camera/Canvas/Play"); there are no escapes, so a word
// cannot hold a double quote. Outside quotes '#' starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& out, std::string& error) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string::npos) {
        error = "unterminated quote";
        return false;
      }
      // A comment may follow the quote directly, as in "a b"#note, but "a"b is refused rather than
      // split into two words.
      if (close + 1 < n && !blank(line[close + 1]) && line[close + 1] != '#') {
        error = "expected a space after the closing quote, got '" + line.substr(close + 1, 1) + "'";
        return false;
      }
      // Two quotes with nothing between them give an empty word that still counts as an argument,
      // so parseScript has to test for it.
      out.push_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    std::size_t end = i;
    while (end < n && !blank(line[end]) && line[end] != '#') {
      if (line[end] == '"') {
        error = "a quote inside a word; quote the whole word";
        return false;
      }
      ++end;
    }
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}
}  // namespace

bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptAction>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(lineNo) + ": " + what;
      return false;
    };
    std::vector<std::string> w;
    std::string bad;
    if (!splitWords(line, w, bad)) return fail(bad);
    // Blank and comment-only lines give no words; they were counted already, so later line numbers
    // still match the file.
    if (w.empty()) continue;
    ScriptAction a;
    a.line = lineNo;
    if (!number(w[0], a.at) || a.at < 0) return fail("expected the time in seconds first, got '" + w[0] + "'");
    if (w.size() < 2) return fail("expected an action after the time");
    const std::string& verb = w[1];
    if (verb == "tap") {
      a.kind = ScriptAction::Kind::Tap;
      if (w.size() == 4) {
        double x = 0, y = 0;
        if (!number(w[2], x) || !number(w[3], y)) return fail("tap: expected pixel coordinates X Y");
        a.hasPosition = true;
        a.x = static_cast<float>(x);
        a.y = static_cast<float>(y);
      } else if (w.size() != 2) {
        return fail("tap: expected nothing or X Y");
      }
    } else if (verb == "click" || verb == "screenshot" || verb == "dump") {
      if (w.size() != 3) return fail(verb + ": expected one argument (quote it if it holds spaces)");
      if (w[2].empty()) return fail(verb + ": the argument is empty");
      a.kind = verb == "click"  ? ScriptAction::Kind::Click
               : verb == "dump" ? ScriptAction::Kind::Dump
                                : ScriptAction::Kind::Screenshot;
      a.text = w[2];
    } else if (verb == "key") {
      if (w.size() != 3 || (w[2] != "back" && w[2] != "delete")) return fail("key: expected back or delete");
      a.kind = ScriptAction::Kind::Key;
      a.text = w[2];
    } else if (verb == "focus") {
      if (w.size() != 3 || (w[2] != "lost" && w[2] != "gained")) return fail("focus: expected lost or gained");
      a.kind = ScriptAction::Kind::Focus;
      a.flag = w[2] == "gained";
    } else if (verb == "quit") {
      if (w.size() != 2) return fail("quit: expected no argument");
      a.kind = ScriptAction::Kind::Quit;
    } else {
      return fail("unknown action '" + verb + "'");
    }
    out.push_back(std::move(a));
  }
  // Lines may be written out of time order. The sort is stable so that actions with equal times
  // keep their file order: a tap at 2 written above a quit at 2 stays ahead of it.
  std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
  return true;
}

}  // namespace tb
