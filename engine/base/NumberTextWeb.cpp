#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/NumberText.h"

// The web variant: printf with rising precision until the text reads back to
// the same value. Slower than <charconv>, but only dumps and messages use it.
// The page runs in the "C" locale, so the decimal point is always '.'.

namespace tb {

namespace {
template <class T>
char* write(char* first, char* last, T v, int maxDigits) {
  char buf[40];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (n <= 0 || n >= static_cast<int>(sizeof buf)) return nullptr;
    const double back = std::strtod(buf, nullptr);
    if (static_cast<T>(back) == v) break;
  }
  if (n > last - first) return nullptr;
  std::memcpy(first, buf, static_cast<std::size_t>(n));
  return first + n;
}
}  // namespace

char* shortestText(char* first, char* last, float v) { return write(first, last, v, 9); }
char* shortestText(char* first, char* last, double v) { return write(first, last, v, 17); }

bool readDouble(const char* first, const char* last, double& out) {
  if (first == last) return false;
  // strtod also takes spaces, hex and "inf": from_chars takes none of them.
  for (const char* p = first; p != last; ++p)
    if (!std::strchr("0123456789+-.eE", *p)) return false;
  const std::string copy(first, last);
  char* end = nullptr;
  const double d = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = d;
  return true;
}

}  // namespace tb
