#pragma once
// The store's file, `<data dir>/prefs.db`: an SQLite database in WAL mode with
// synchronous=NORMAL, so that a committed write-out survives the process being
// killed at any moment, and a write-out is one transaction (all of it or none).
// A file that is not a readable store is moved aside next to itself (kept for
// recovery, never deleted) and a fresh one is started. Keys and texts are only
// ever bound as statement parameters. One thread at a time.

#include <string>
#include <vector>

#include "engine/base/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tb {

class Store;
class WriteBatch;

class PrefsFile {
 public:
  explicit PrefsFile(std::string dataDir);
  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  static constexpr const char* fileName = "prefs.db";

  const std::string& path() const { return path_; }
  bool isOpen() const { return db_ != nullptr; }

  // Opens the file, creating the folder and the file when missing, and reads
  // every row into `loadInto` when given. False when it cannot be used now (the
  // reason in error()); true when a fresh file was started in place of one
  // that was set aside, with startedAfresh() set.
  bool open(Store* loadInto);
  // One transaction; false (rolled back, the reason in error()) when it failed.
  bool write(const WriteBatch& batch);
  void close();

  const std::string& error() const { return error_; }
  bool startedAfresh() const { return startedAfresh_; }
  // Messages for the log (a file set aside); taken by the caller.
  std::vector<LogEntry> takeMessages();

 private:
  enum class Opened { Ok, Unusable, NotAStore };
  Opened tryOpen(Store* loadInto, std::string& why);
  bool setAside(const std::string& why);
  bool exec(const char* sql);
  bool run(sqlite3_stmt* statement);
  bool fail(const std::string& what);

  std::string dir_;
  std::string path_;
  sqlite3* db_ = nullptr;
  // Prepared once: a write-out parses no SQL.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* wipe_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::string error_;
  bool startedAfresh_ = false;
  std::vector<LogEntry> messages_;
};

}  // namespace tb
