/*
 * Splits a command-line override into path, component, field and JSON value, writing `out` only
 * after every check has passed.
 */
#include "engine/io/Override.h"

#include "engine/io/Json.h"

namespace tb {

bool Override::parse(const std::string& text, Override& out, std::string& error) {
  auto eq = text.find('=');
  // The last colon before the first '=' ends the path, so the path may hold colons and the JSON
  // may hold either sign. For `A:B.c=1`, eq is 5, colon is 1 and target is `B.c`.
  auto colon = text.rfind(':', eq);
  if (eq == std::string::npos || colon == std::string::npos || colon == 0) {
    error = "expected PATH:Component.field=JSON, got '" + text + "'";
    return false;
  }
  std::string target = text.substr(colon + 1, eq - colon - 1);
  auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size()) {
    error = "expected Component.field after the path in '" + text + "'";
    return false;
  }
  Value v;
  std::string jsonError;
  if (!parseJson(text.substr(eq + 1), v, jsonError)) {
    error = "the value of '" + text + "' is not JSON: " + jsonError;
    return false;
  }
  out.text = text;
  out.path = text.substr(0, colon);
  out.component = target.substr(0, dot);
  out.field = target.substr(dot + 1);
  out.value = std::move(v);
  return true;
}

}  // namespace tb
