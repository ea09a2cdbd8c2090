#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tb {

namespace {
bool number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}
}  // namespace

bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptAction>& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = file + ":" + std::to_string(lineNo) + ": " + what;
      return false;
    };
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
      if (w.size() != 3) return fail(verb + ": expected one argument");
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
  std::stable_sort(out.begin(), out.end(), [](const ScriptAction& a, const ScriptAction& b) { return a.at < b.at; });
  return true;
}

}  // namespace tb
