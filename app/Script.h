#pragma once
// Timed input for headless runs and tests, one action a line:
//   <seconds> tap [X Y] | click PATH | key back|delete | focus lost|gained
//   <seconds> screenshot FILE | dump FILE | quit
// Seconds count unscaled time from the start; '#' starts a comment. An
// argument in double quotes may hold spaces and '#': click "Main Camera/Play".

#include <string>
#include <vector>

namespace tb {

struct ScriptAction {
  enum class Kind { Tap, Click, Key, Focus, Screenshot, Dump, Quit };
  double at = 0;
  Kind kind = Kind::Quit;
  bool hasPosition = false;
  float x = 0, y = 0;
  std::string text;   // click path, key name, file
  bool flag = false;  // focus gained
  int line = 0;
};

// On a bad line returns false with "FILE:LINE: what".
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptAction>& out, std::string& error);

}  // namespace tb
