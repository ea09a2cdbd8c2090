/*
 * Reads and writes text files and turns JSON text into a Value. Parsing tries the quick parser
 * first and hands the text to nlohmann's event parser when that one declines; ValueBuilder then
 * grows the tree from the events, and a failure there supplies the message. The JSON file readers
 * wrap parseJson() and put a path in front of its message.
 */
#include "engine/io/Json.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/io/JsonQuick.h"

namespace tb {

namespace {

// Builds Values straight from the parser's events: no intermediate document,
// member order kept, and a depth limit so hostile input cannot exhaust the stack.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  static constexpr std::size_t maxDepth = 256;
  Value root;
  std::string error;

  bool null() override { return put(Value()); }
  bool boolean(bool v) override { return put(Value(v)); }
  bool number_integer(number_integer_t v) override { return put(Value(static_cast<std::int64_t>(v))); }
  // nlohmann reports non-negative integers here; those past INT64_MAX, such as
  // 9223372036854775808, become doubles, which may lose low digits but don't wrap to a negative.
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<number_unsigned_t>(INT64_MAX)) return put(Value(static_cast<double>(v)));
    return put(Value(static_cast<std::int64_t>(v)));
  }
  bool number_float(number_float_t v, const string_t&) override { return put(Value(static_cast<double>(v))); }
  bool string(string_t& v) override { return put(Value(std::move(v))); }
  bool binary(binary_t&) override { return put(Value()); }
  bool start_object(std::size_t) override { return open(Value::object()); }
  // Held until the value arrives. One field is enough for nested objects too, because a container
  // is inserted under its key before its own members are read.
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Value::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    error = ex.what();
    errorAt = position;
    return false;
  }
  // Stays 0 when this class itself stops the parse, so duplicate-key and depth errors carry no
  // position.
  std::size_t errorAt = 0;

 private:
  bool put(Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    Value& top = *stack_.back();
    if (top.isArray()) {
      top.push(std::move(v));
    } else {
      // A repeated key ends the parse instead of overwriting the first value.
      if (top.find(key_)) {
        error = "duplicate key \"" + key_ + "\"";
        return false;
      }
      top.set(key_, std::move(v));
    }
    return true;
  }
  Value* lastInserted() {
    Value& top = *stack_.back();
    return top.isArray() ? &top.asArray().back() : &top.asObject().back().second;
  }
  bool open(Value container) {
    // 256 containers may be open at once; the next one is refused.
    if (stack_.size() >= maxDepth) {
      error = "nested deeper than " + std::to_string(maxDepth) + " levels";
      return false;
    }
    if (stack_.empty()) {
      root = std::move(container);
      stack_.push_back(&root);
      return true;
    }
    if (!put(std::move(container))) return false;
    stack_.push_back(lastInserted());
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }
  // The open containers, outermost first. They point into the tree itself, which works because
  // only the innermost one grows: the storage that holds it and its ancestors stays put until it
  // is closed.
  std::vector<Value*> stack_;
  std::string key_;
};

std::string position(const std::string& text, std::size_t byte) {
  int line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

bool parseJson(const std::string& text, Value& out, std::string& error) {
  if (parseJsonQuickly(text, out)) return true;
  return parseJsonGeneral(text, out, error);
}

bool parseJsonGeneral(const std::string& text, Value& out, std::string& error) {
  ValueBuilder b;
  bool ok = nlohmann::json::sax_parse(text, &b, nlohmann::json::input_format_t::json, false);
  if (!ok || !b.error.empty()) {
    std::string what = b.error.empty() ? "not valid JSON" : b.error;
    // nlohmann's message already names its own position; keep ours short.
    if (auto p = what.find("syntax error"); p != std::string::npos) what = what.substr(p);
    // The parser's position counts the characters read so far, so the last one read is one back.
    error = (b.errorAt ? position(text, b.errorAt > 0 ? b.errorAt - 1 : 0) + ": " : std::string()) + what;
    return false;
  }
  // `out` is written here only on success.
  out = std::move(b.root);
  return true;
}

bool readTextFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

bool writeTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  return static_cast<bool>(out);
}

bool readJsonFile(const std::string& path, Value& out, std::string& error) {
  std::string text;
  if (!readTextFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  std::string e;
  if (!parseJson(text, out, e)) {
    error = path + ": " + e;
    return false;
  }
  return true;
}

bool readAssetJson(const std::string& root, const std::string& asset, Value& out, std::string& error) {
  const std::string shown = "assets/" + asset;
  const std::string file = root + "/" + shown;
  if (readJsonFile(file, out, error)) return true;
  // Errors from readJsonFile() begin with the full path, so cutting that many characters leaves
  // the ": cannot be read" part to follow the shorter name.
  error = shown + error.substr(file.size());
  return false;
}

}  // namespace tb
