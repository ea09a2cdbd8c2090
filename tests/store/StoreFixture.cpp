/*
 * Builds a world around a store module and looks at the resulting file through SQLite directly, so
 * a test can judge what was written without relying on the store's own reading. The RawDb queries
 * go through column(), which runs one statement and returns its first value as text, reporting a
 * statement that cannot be prepared as a test failure. valueIn() opens and closes its own
 * connection and stays silent on errors, because callers poll it while the file may not exist yet.
 */
#include "tests/store/StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb::test {

StoreWorld::StoreWorld(const std::string& dir, std::chrono::milliseconds writeInterval) {
  world_ = std::make_unique<World>();
  // With an empty folder name the write interval is not used.
  auto m = dir.empty() ? std::make_unique<StoreModule>() : std::make_unique<StoreModule>(dir, writeInterval);
  // Taken before the move below, which leaves m null. The world then owns the module, so this
  // pointer must not be used after the world is gone.
  module_ = m.get();
  internals(*world_).addModule(std::move(m));
}

void StoreWorld::frames(int n, float dt) {
  for (int i = 0; i < n; ++i) internals(*world_).frame(dt);
}

int logCount(const std::string& text, std::optional<LogLevel> level) {
  int n = 0;
  for (const auto& e : Log::entries())
    if ((!level || e.level == *level) && e.message.find(text) != std::string::npos) ++n;
  return n;
}

RawDb::RawDb(const std::string& file) {
  if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) ADD_FAILURE() << "cannot open " << file;
}

RawDb::~RawDb() { sqlite3_close(db_); }

void RawDb::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
  // SQLite allocates the message, so it has to be freed with sqlite3_free, which ignores the null
  // left by a success.
  sqlite3_free(error);
}

namespace {
std::string column(sqlite3* db, const char* sql, const std::string& key) {
  sqlite3_stmt* s = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db);
    return out;
  }
  if (sqlite3_bind_parameter_count(s) > 0)
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  // A missing row gives "", or "none" when the query asks for typeof. A row holding NULL still
  // answers "null" to typeof, so the two cases stay distinguishable.
  if (sqlite3_step(s) == SQLITE_ROW) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    out = p ? p : "";
  } else if (std::string(sql).find("typeof") != std::string::npos) {
    out = "none";
  }
  sqlite3_finalize(s);
  return out;
}
}  // namespace

std::string RawDb::value(const std::string& key) { return column(db_, "SELECT value FROM prefs WHERE key = ?1", key); }
std::string RawDb::type(const std::string& key) {
  return column(db_, "SELECT typeof(value) FROM prefs WHERE key = ?1", key);
}
std::int64_t RawDb::rows() { return std::stoll(column(db_, "SELECT count(*) FROM prefs", "")); }

std::string RawDb::scalar(const std::string& sql) { return column(db_, sql.c_str(), ""); }

std::string RawDb::valueIn(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::string out;
  // Read-only mode does not create files: a missing one makes the open fail and leaves the result
  // empty.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW)
        if (const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) out = p;
    }
    sqlite3_finalize(s);
  }
  // Reached after a failed open too, since SQLite usually hands out a handle even then; closing a
  // null one does nothing.
  sqlite3_close(db);
  return out;
}

std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeBytes(const std::string& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace tb::test
