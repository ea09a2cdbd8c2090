/*
 * Reads and writes the store's rows in an SQLite database. open() has tryOpen() check the file,
 * read its rows, prepare the statements and only then fill the Store; a file that proves not to be
 * a store is renamed by setAside(), and tryOpen() runs once more on a fresh one. write() replays a
 * batch through those prepared statements, so it needs an open() that succeeded. Failures leave
 * their text in error_, while the notice of a set-aside file waits in messages_ until
 * takeMessages().
 */
#include "engine/store/PrefsFile.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <utility>

#include "engine/store/Store.h"
#include "engine/store/WriteBatch.h"

namespace tb {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite converts nothing on the way in: the text "12"
// stays a text and the integer 12 an integer, which is how a load tells them apart.
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelect = "SELECT key, value FROM prefs";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// An extended result code keeps its primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and
// 267 & 0xff gives 11, SQLITE_CORRUPT.
bool isNotAStore(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One row held back until the whole file has been read. The text is filled for text rows only, and
// the number counts for integer rows only.
struct Row {
  std::string key;
  int type;
  sqlite3_int64 number;
  std::string text;
};

// Takes the length from SQLite rather than from the terminator, so a text with a zero byte inside
// is kept whole. The byte count is asked after the text, since fetching the text may convert the
// value. NULL gives the empty string.
std::string columnText(sqlite3_stmt* s, int column) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

}  // namespace

PrefsFile::PrefsFile(std::string dataDir) : dir_(std::move(dataDir)) { path_ = (fs::path(dir_) / fileName).string(); }

PrefsFile::~PrefsFile() { close(); }

std::vector<LogEntry> PrefsFile::takeMessages() { return std::exchange(messages_, {}); }

// May be called at any stage and repeatedly, as finalizing a null statement does nothing. The
// statements go first: sqlite3_close refuses to close a connection that still has some.
void PrefsFile::close() {
  for (sqlite3_stmt** s : {&begin_, &commit_, &wipe_, &upsert_, &erase_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool PrefsFile::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The reset makes the statement ready for its next use, whether or not the step worked; it leaves
// the bindings in place.
bool PrefsFile::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  return rc == SQLITE_DONE;
}

bool PrefsFile::open(Store* loadInto) {
  close();
  startedAfresh_ = false;
  std::error_code ec;
  fs::create_directories(dir_, ec);
  std::error_code isDirError;
  if (!fs::is_directory(dir_, isDirError)) {
    error_ = "cannot create the folder " + dir_ + ": " + (ec ? ec : isDirError).message();
    return false;
  }
  // SQLite accepts a zero-byte file as a new, valid database, so without this test the loss of the
  // contents would pass unnoticed.
  if (fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 && !ec) {
    if (!setAside("it is empty (zero bytes)")) return false;
    startedAfresh_ = true;
  }
  std::string why;
  Opened opened = tryOpen(loadInto, why);
  // Tried again once only: a second NotAStore falls through to the failure below. The connection
  // is closed before its file is renamed.
  if (opened == Opened::NotAStore) {
    close();
    if (!setAside(why)) return false;
    startedAfresh_ = true;
    opened = tryOpen(loadInto, why);
  }
  if (opened != Opened::Ok) {
    close();
    error_ = path_ + ": " + why;
    return false;
  }
  return true;
}

PrefsFile::Opened PrefsFile::tryOpen(Store* loadInto, std::string& why) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return Opened::Unusable;
  }
  sqlite3_extended_result_codes(db_, 1);
  // Until the file has proved to be a store, closing must not checkpoint into it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db_, 250);
  auto failed = [&](int code) {
    why = sqlite3_errmsg(db_);
    return isNotAStore(code) ? Opened::NotAStore : Opened::Unusable;
  };

  sqlite3_stmt* s = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  // A sound database answers with the single row "ok"; otherwise the first row already names a
  // problem. A file that is no database at all gives an error instead of a row.
  if (rc == SQLITE_ROW) {
    std::string verdict = columnText(s, 0);
    sqlite3_finalize(s);
    if (verdict != "ok") {
      why = "damaged: " + verdict;
      return Opened::NotAStore;
    }
  } else {
    sqlite3_finalize(s);
    return failed(rc);
  }
  // The shape is checked before anything is written: a table of that name
  // but of another shape is some other program's file, to be kept as it is.
  rc = sqlite3_prepare_v2(db_, kSelect, -1, &s, nullptr);
  sqlite3_finalize(s);
  // Preparing the query only compiles it against the schema. A missing table means a new database
  // and passes; a prefs table without a value column fails with SQLITE_ERROR and counts as
  // NotAStore.
  if (rc != SQLITE_OK && std::string(sqlite3_errmsg(db_)).rfind("no such table", 0) != 0) {
    Opened r = (rc & 0xff) == SQLITE_ERROR ? Opened::NotAStore : failed(rc);
    why = std::string("not a store: ") + sqlite3_errmsg(db_);
    return r;
  }
  if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL") || !exec(kCreate))
    return failed(sqlite3_extended_errcode(db_));

  std::vector<Row> rows;
  rc = sqlite3_prepare_v2(db_, kSelect, -1, &s, nullptr);
  if (rc != SQLITE_OK) return failed(rc);
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    // Braces evaluate from left to right, so the type is asked before any text conversion of that
    // column could disturb it.
    Row row{columnText(s, 0), sqlite3_column_type(s, 1), sqlite3_column_int64(s, 1), {}};
    if (row.type == SQLITE_TEXT) row.text = columnText(s, 1);
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return failed(rc);

  for (auto [sql, statement] :
       {std::pair{"BEGIN IMMEDIATE", &begin_}, std::pair{"COMMIT", &commit_}, std::pair{"DELETE FROM prefs", &wipe_},
        std::pair{kUpsert, &upsert_}, std::pair{kErase, &erase_}})
    if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) return failed(sqlite3_extended_errcode(db_));
  // The file has proved to be a store, so the last close may checkpoint the WAL into it again.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (loadInto) {
    // Reached only when everything above worked, so a failed attempt leaves the Store as it was.
    // An integer such as 2147483648, one above the 32-bit maximum, is loaded as an Other instead
    // of wrapping to a negative number.
    for (const Row& row : rows) {
      if (row.type == SQLITE_TEXT)
        loadInto->loadText(row.key, row.text);
      else if (row.type != SQLITE_INTEGER)
        loadInto->loadOther(row.key, row.type == SQLITE_FLOAT  ? "a real number"
                                     : row.type == SQLITE_BLOB ? "binary data"
                                                               : "no value (NULL)");
      else if (row.number < std::numeric_limits<std::int32_t>::min() ||
               row.number > std::numeric_limits<std::int32_t>::max())
        loadInto->loadOther(row.key, "an integer beyond 32 bits");
      else
        loadInto->loadInt(row.key, static_cast<std::int32_t>(row.number));
    }
  }
  return Opened::Ok;
}

bool PrefsFile::setAside(const std::string& why) {
  std::error_code ec;
  std::string aside;
  // Takes the first free number: with .corrupt-1 present, the file becomes .corrupt-2. A leftover
  // -wal also blocks a number, so that an old journal is not paired with this file.
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
  }
  fs::rename(path_, aside, ec);
  if (ec) {
    error_ = path_ + " is not a readable store (" + why + ") and cannot be moved aside: " + ec.message();
    return false;
  }
  // The journal files belong to the old file: a fresh store must not pick them up.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    // SQLite finds a journal by the database's name plus the suffix, so the suffix goes after the
    // new name (prefs.db.corrupt-1-wal) and the set-aside file can still be opened with its
    // journal.
    const std::string from = path_ + suffix;
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, aside + suffix, ec);
    if (ec) {
      error_ = "cannot move " + from + " aside next to " + aside + ": " + ec.message();
      return false;
    }
  }
  messages_.push_back({LogLevel::Error, "store: " + path_ + " is not a readable store (" + why +
                                            "); moved it aside to " + aside + " and started with an empty store"});
  return true;
}

bool PrefsFile::fail(const std::string& what) {
  // The message is read before the rollback, which would replace it. Autocommit is off only inside
  // a transaction, so a BEGIN that failed has nothing to roll back.
  error_ = path_ + ": " + what + ": " + sqlite3_errmsg(db_);
  if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
  return false;
}

bool PrefsFile::write(const WriteBatch& batch) {
  if (!db_) {
    error_ = path_ + ": not open";
    return false;
  }
  if (!run(begin_)) return fail("cannot start a write-out");
  if (batch.wipe && !run(wipe_)) return fail("cannot wipe");
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const WriteChange& c = batch[i];
    sqlite3_stmt* s = c.op == WriteChange::Op::Delete ? erase_ : upsert_;
    // SQLITE_STATIC makes SQLite use the batch's own bytes without a copy. That holds because the
    // batch outlives the step and the bindings are cleared right after it. A Delete has no second
    // parameter to bind.
    sqlite3_bind_text(s, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    if (c.op == WriteChange::Op::SetInt)
      sqlite3_bind_int(s, 2, c.number);
    else if (c.op == WriteChange::Op::SetText)
      sqlite3_bind_text(s, 2, c.text.data(), static_cast<int>(c.text.size()), SQLITE_STATIC);
    const bool done = run(s);
    sqlite3_clear_bindings(s);
    if (!done) return fail("cannot write '" + c.key + "'");
  }
  if (!run(commit_)) return fail("cannot commit");
  return true;
}

}  // namespace tb
