#pragma once
// Helpers of the store tests: a world with a file-backed store module in a
// folder, the log searched by text, and a direct SQLite view of a store file
// that does not go through the store's own code.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/store/StoreModule.h"

struct sqlite3;

namespace tb::test {

// A live world whose store module is file-backed in `dir` (memory only when
// `dir` is empty).
class StoreWorld {
 public:
  explicit StoreWorld(const std::string& dir,
                      std::chrono::milliseconds writeInterval = StoreModule::defaultWriteInterval);
  World& world() { return *world_; }
  StoreModule& module() { return *module_; }
  Store& store() { return module_->store(); }
  void frames(int n, float dt = 1.0f / 60.0f);

 private:
  std::unique_ptr<World> world_;
  StoreModule* module_ = nullptr;
};

// Log entries (of the level, when given) whose message contains `text`.
int logCount(const std::string& text, std::optional<LogLevel> level = std::nullopt);

// A store file read and written with SQLite alone.
class RawDb {
 public:
  explicit RawDb(const std::string& file);
  ~RawDb();
  void exec(const std::string& sql);
  // The value column of `key` as SQLite text ("" when absent), with its type
  // name ("integer", "text", "none" when absent, ...).
  std::string value(const std::string& key);
  std::string type(const std::string& key);
  std::int64_t rows();
  // The first column of the first row of `sql`, as text.
  std::string scalar(const std::string& sql);
  // value() of a file that may not exist yet ("" then), without creating it.
  static std::string valueIn(const std::string& file, const std::string& key);

 private:
  sqlite3* db_ = nullptr;
};

std::string readBytes(const std::string& file);
void writeBytes(const std::string& file, const std::string& bytes);

}  // namespace tb::test
