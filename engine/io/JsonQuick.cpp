/*
 * Parses JSON in one pass by recursive descent, writing each value straight into its final place
 * in the result. All the reading methods share one cursor: value() chooses a method by the first
 * byte, and object() and array() call back into value() for their contents. A reading method
 * starts with the cursor on the first byte of its item and, on success, leaves it just past the
 * last. On failure nothing is rewound, because false passes up through every caller and ends the
 * whole attempt.
 */
#include "engine/io/JsonQuick.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>

namespace tb {

namespace {

class QuickParser {
 public:
  explicit QuickParser(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool value(Value& out, int depth) {
    skipSpace();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return object(out, depth + 1);
      case '[':
        return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = Value(std::move(s));
        return true;
      }
      case 't':
        if (!literal("true")) return false;
        out = Value(true);
        return true;
      case 'f':
        if (!literal("false")) return false;
        out = Value(false);
        return true;
      case 'n':
        if (!literal("null")) return false;
        out = Value();
        return true;
      default:
        return number(out);
    }
  }

 private:
  // The general parser's limit (its error names it).
  static constexpr int maxDepth = 256;

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Compares byte by byte without looking at what follows the word: in `[truex]` it succeeds, and
  // array() then gives up on the x, where it wants a comma or a bracket.
  bool literal(const char* word) {
    for (const char* w = word; *w; ++w, ++p_)
      if (p_ == end_ || *p_ != *w) return false;
    return true;
  }

  // The caller has already seen the opening brace. The outermost container gets depth 1, so 256
  // nested levels are taken and the 257th gives up.
  bool object(Value& out, int depth) {
    if (depth > maxDepth) return false;
    ++p_;  // {
    out = Value::object();
    Value::Object& members = out.asObject();
    skipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    // After a comma the loop insists on another quoted key, so a trailing comma as in `{"a":1,}`
    // gives up.
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      for (const auto& m : members)
        if (m.first == key) return false;  // the general parser's error
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      // Builds the pair in place with a null value, which value() then fills where it stands.
      // Nothing is appended to this object while that runs, so the reference to the new member
      // stays good.
      members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)), std::forward_as_tuple());
      if (!value(members.back().second, depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool array(Value& out, int depth) {
    if (depth > maxDepth) return false;
    ++p_;  // [
    out = Value::array();
    Value::Array& items = out.asArray();
    skipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      // The item is added before it is parsed. For `[1,]` value() then meets the bracket, falls
      // through to number() and fails there for want of a digit.
      items.emplace_back();
      if (!value(items.back(), depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool unit(std::uint32_t& u) {
    if (end_ - p_ < 4) return false;
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = hex(p_[i]);
      if (h < 0) return false;
      u = u << 4 | std::uint32_t(h);
    }
    p_ += 4;
    return true;
  }

  // Appends a code point as UTF-8: 0x20AC becomes the bytes E2 82 AC. string() has already refused
  // lone surrogates, and a surrogate pair reaches 0x10FFFF at most, so four bytes are enough.
  static void put(std::string& s, std::uint32_t c) {
    if (c < 0x80) {
      s.push_back(char(c));
    } else if (c < 0x800) {
      s.push_back(char(0xC0 | c >> 6));
      s.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      s.push_back(char(0xE0 | c >> 12));
      s.push_back(char(0x80 | (c >> 6 & 0x3F)));
      s.push_back(char(0x80 | (c & 0x3F)));
    } else {
      s.push_back(char(0xF0 | c >> 18));
      s.push_back(char(0x80 | (c >> 12 & 0x3F)));
      s.push_back(char(0x80 | (c >> 6 & 0x3F)));
      s.push_back(char(0x80 | (c & 0x3F)));
    }
  }

  // A well-formed UTF-8 sequence of 2 to 4 bytes (Unicode's table of them:
  // no overlong forms, no surrogates, nothing above U+10FFFF), copied.
  bool multibyte(std::string& s) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below.
    const auto b = [this](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char c = b(0);
    int n = 0;
    // These bounds apply to the second byte only, where the special cases show: E0 80 would start
    // an overlong form, ED A0 a surrogate and F4 90 a value above U+10FFFF. Later bytes take the
    // full 80 to BF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // Must come before b(1) is read, so that a sequence cut off by the end of the text is refused
    // without reading beyond it.
    if (end_ - p_ < n) return false;
    if (b(1) < lo || b(1) > hi) return false;
    for (int i = 2; i < n; ++i)
      if (b(i) < 0x80 || b(i) > 0xBF) return false;
    s.append(p_, std::size_t(n));
    p_ += n;
    return true;
  }

  // Decodes into `s`, which callers pass in empty. Each turn copies a run of plain ASCII in one
  // append, then deals with the byte that stopped it: the closing quote, a control character, a
  // multibyte sequence or an escape.
  bool string(std::string& s) {
    ++p_;  // "
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x20 && static_cast<unsigned char>(*p_) < 0x80 &&
             *p_ != '"' && *p_ != '\\')
        ++p_;
      s.append(run, std::size_t(p_ - run));
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        if (!multibyte(s)) return false;
        continue;
      }
      ++p_;  // backslash
      if (p_ == end_) return false;
      const char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          s.push_back(e);
          break;
        case 'b':
          s.push_back('\b');
          break;
        case 'f':
          s.push_back('\f');
          break;
        case 'n':
          s.push_back('\n');
          break;
        case 'r':
          s.push_back('\r');
          break;
        case 't':
          s.push_back('\t');
          break;
        case 'u': {
          std::uint32_t u;
          if (!unit(u)) return false;
          // A low surrogate with no high one before it.
          if (u >= 0xDC00 && u <= 0xDFFF) return false;
          if (u >= 0xD800 && u <= 0xDBFF) {
            std::uint32_t low;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!unit(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          }
          put(s, u);
          break;
        }
        default:
          return false;
      }
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as an integer when it
  // has neither fraction nor exponent and fits (else as a float).
  bool number(Value& out) {
    const char* start = p_;
    // Returns how many digits it passed, so that zero can be told as a missing part, as in `1.` or
    // `1e`.
    auto digits = [this] {
      const char* d = p_;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
      return p_ - d;
    };
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    // A leading zero ends the integer part. In `[012]` the number is 0, and array() gives up on
    // the 1 that follows.
    if (*p_ == '0') {
      ++p_;
    } else if (digits() == 0) {
      return false;
    }
    bool integral = true;
    if (p_ != end_ && *p_ == '.') {
      ++p_;
      if (digits() == 0) return false;
      integral = false;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (digits() == 0) return false;
      integral = false;
    }
    if (integral) {
      std::int64_t i = 0;
      const auto r = std::from_chars(start, p_, i);
      if (r.ec == std::errc() && r.ptr == p_) {
        out = Value(i);
        return true;
      }
      // Beyond 64 bits: the general parser's rules for those are its own.
      return false;
    }
    // strtod, as the general parser converts floats, on a copy that ends
    // where the number does; in a locale whose decimal point is not '.' the
    // general parser has its own way.
    const std::size_t n = std::size_t(p_ - start);
    // Holds 63 characters and the terminator; a longer float is left to the general parser.
    char token[64];
    if (n >= sizeof token || std::localeconv()->decimal_point[0] != '.' || std::localeconv()->decimal_point[1] != 0)
      return false;
    std::memcpy(token, start, n);
    token[n] = 0;
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure. `1e400` is given up this way.
    errno = 0;
    const double d = std::strtod(token, &stop);
    if (errno != 0 || stop != token + n || !std::isfinite(d)) return false;
    out = Value(d);
    return true;
  }

  // The next unread byte and the end of the text. Both point into the string given to the
  // constructor, which must outlive the parser.
  const char* p_;
  const char* end_;
};

}  // namespace

bool parseJsonQuickly(const std::string& text, Value& out) {
  QuickParser parser(text);
  return parser.value(out, 0);
}

}  // namespace tb
