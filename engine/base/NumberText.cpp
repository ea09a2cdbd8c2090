/*
 * Number text through std::to_chars and std::from_chars, which ignore the locale; no terminating
 * zero is written, so callers must use the returned end.
 */
#include "engine/base/NumberText.h"

#include <charconv>

namespace tb {

namespace {
template <class T>
char* write(char* first, char* last, T v) {
  auto res = std::to_chars(first, last, v);
  return res.ec == std::errc() ? res.ptr : nullptr;
}
}  // namespace

char* shortestText(char* first, char* last, float v) { return write(first, last, v); }
char* shortestText(char* first, char* last, double v) { return write(first, last, v); }

bool readDouble(const char* first, const char* last, double& out) {
  auto res = std::from_chars(first, last, out);
  // Leftover characters are a failure: "1.5x" is refused, although out already holds 1.5.
  return res.ec == std::errc() && res.ptr == last;
}

}  // namespace tb
