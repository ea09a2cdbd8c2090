#pragma once
// A field override from the command line: "PATH:Component.field=JSON".
// PATH is an object path of a scene ("Canvas/Panel") or of a template
// ("@Knife/Blade"). It replaces the field's value as the data loads.

#include <string>

#include "engine/base/Value.h"

namespace tb {

struct Override {
  std::string text;  // as given, for messages
  std::string path;
  std::string component;
  std::string field;
  Value value;
  bool used = false;

  static bool parse(const std::string& text, Override& out, std::string& error);
};

}  // namespace tb
