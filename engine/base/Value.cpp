/*
 * Looks up, changes and prints a JSON-shaped value held in a variant, whose alternatives must stay
 * in the order of Kind because kind() is just the variant's index. Object members sit in a vector,
 * so lookups scan it from the front, and set() replaces a key it finds instead of adding a second
 * one. Both JSON functions start write(), which calls itself for nested values and appends to a
 * single string; an indent of 0 gives the compact form.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/NumberText.h"

namespace tb {

// Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives the
// double 0.1. Infinities and NaN skip the text, since shortestText takes finite values only.
Value::Value(float f) {
  if (!std::isfinite(f)) {
    data_ = static_cast<double>(f);
    return;
  }
  char buf[32];
  char* end = shortestText(buf, buf + sizeof buf, f);
  double d = 0;
  readDouble(buf, end, d);
  data_ = d;
}

std::int64_t Value::asInt() const {
  if (kind() == Kind::Int) return std::get<std::int64_t>(data_);
  // Saturates: converting an out-of-range double is undefined behaviour.
  double d = std::get<double>(data_);
  if (std::isnan(d)) return 0;
  // As a double this literal is exactly 2^63, one more than INT64_MAX, so equality has to saturate
  // too.
  if (d >= 9.2233720368547758e18) return INT64_MAX;
  if (d <= -9.2233720368547758e18) return INT64_MIN;
  // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<std::int64_t>(d);
}

double Value::asDouble() const {
  if (kind() == Kind::Int) return static_cast<double>(std::get<std::int64_t>(data_));
  return std::get<double>(data_);
}

const Value* Value::find(std::string_view key) const {
  if (!isObject()) return nullptr;
  for (const auto& [k, v] : asObject())
    if (k == key) return &v;
  return nullptr;
}

Value* Value::find(std::string_view key) { return const_cast<Value*>(static_cast<const Value*>(this)->find(key)); }

// The returned reference, like a pointer from find(), holds only until a member is added or
// erased, since the vector may move its contents. On a value that is neither null nor an object,
// asObject() throws std::bad_variant_access.
Value& Value::set(std::string_view key, Value v) {
  if (isNull()) data_ = Object{};
  if (Value* existing = find(key)) {
    *existing = std::move(v);
    return *existing;
  }
  auto& obj = asObject();
  obj.emplace_back(std::string(key), std::move(v));
  return obj.back().second;
}

// A missing key is added with a null value, so even reading through this changes the object;
// find() does not.
Value& Value::operator[](std::string_view key) {
  if (Value* existing = find(key)) return *existing;
  return set(key, Value());
}

void Value::push(Value v) {
  if (isNull()) data_ = Array{};
  asArray().push_back(std::move(v));
}

std::size_t Value::size() const {
  if (isArray()) return asArray().size();
  if (isObject()) return asObject().size();
  return 0;
}

bool Value::erase(std::string_view key) {
  if (!isObject()) return false;
  auto& obj = asObject();
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (it->first == key) {
      // Later members move down one place, which keeps the insertion order.
      obj.erase(it);
      return true;
    }
  }
  return false;
}

const char* Value::kindName() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Int:
      return "an integer";
    case Kind::Float:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
  }
  return "?";
}

namespace {

void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void writeDouble(std::string& out, double d) {
  if (!std::isfinite(d)) {  // JSON has no infinities: write them as null
    out += "null";
    return;
  }
  // 32 bytes always suffice, so end is not null here. 1.0 is written as "1" and gains ".0",
  // without which it would read back as an integer; "1e+30" already has its e.
  char buf[32];
  char* end = shortestText(buf, buf + sizeof buf, d);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out += text;
  // keep a float a float when read back
  if (text.find_first_of(".eE") == std::string_view::npos) out += ".0";
}

void newline(std::string& out, int indent, int depth) {
  // Compact text and flat arrays share the layout code below by passing indent 0.
  if (indent <= 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent * depth), ' ');
}

}  // namespace

void Value::write(std::string& out, int indent, int depth) const {
  switch (kind()) {
    case Kind::Null:
      out += "null";
      break;
    case Kind::Bool:
      out += asBool() ? "true" : "false";
      break;
    case Kind::Int:
      out += std::to_string(std::get<std::int64_t>(data_));
      break;
    case Kind::Float:
      writeDouble(out, std::get<double>(data_));
      break;
    case Kind::String:
      writeString(out, asString());
      break;
    case Kind::Array: {
      const auto& a = asArray();
      // Short arrays of numbers (vectors, colours) stay on one line.
      bool flat = a.size() <= 4;
      for (const auto& e : a) flat = flat && (e.isNumber() || e.isBool() || e.isNull());
      // With indent 2, three numbers print as "[1, 2, 3]", while five get a line each. One string
      // or nested container also makes the array not flat.
      const int inner = flat ? 0 : indent;
      out += '[';
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) out += flat && indent > 0 ? ", " : ",";
        newline(out, inner, depth + 1);
        a[i].write(out, inner, depth + 1);
      }
      if (!a.empty()) newline(out, inner, depth);
      out += ']';
      break;
    }
    case Kind::Object: {
      const auto& o = asObject();
      out += '{';
      for (std::size_t i = 0; i < o.size(); ++i) {
        if (i) out += ',';
        newline(out, indent, depth + 1);
        writeString(out, o[i].first);
        out += indent > 0 ? ": " : ":";
        o[i].second.write(out, indent, depth + 1);
      }
      // The closing brace goes back to this object's own depth; an empty object stays "{}".
      if (!o.empty()) newline(out, indent, depth);
      out += '}';
      break;
    }
  }
}

std::string Value::toJson() const {
  std::string out;
  write(out, 0, 0);
  return out;
}

std::string Value::toPrettyJson(int indent) const {
  std::string out;
  write(out, indent, 0);
  return out;
}

}  // namespace tb
