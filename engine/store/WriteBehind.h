#pragma once
// The writer thread behind the store: the main thread hands it the store's
// changes (a short lock, no waiting on the disk), it writes them to the file
// in one transaction. A write-out that fails keeps its changes and is tried
// again every retryInterval, merged with whatever was handed over since; the
// failure is reported once, and once more when writing works again. Messages
// are queued for the main thread to log, so that the log is only written
// from there.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/WriteBatch.h"

namespace tb {

class Store;

class WriteBehind {
 public:
  static constexpr std::chrono::milliseconds retryInterval{250};

  // Takes the file, open or not (a file that could not be opened is opened at
  // the first write-out that works).
  explicit WriteBehind(std::unique_ptr<PrefsFile> file);
  ~WriteBehind();  // finish()
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Main thread. Moves the store's changes to the writer and wakes it.
  void handOff(Store& store);
  // Hands off, then waits until the writer has tried everything handed over;
  // true when all of it is in the file.
  bool flush(Store& store);
  // Hands off, makes a last attempt and stops the writer (the file closes).
  // Returns as flush() does. Later hand-offs are dropped.
  bool finish(Store& store);

  // Main thread: logs the writer's messages; true when the file was started
  // afresh since the last call (so the store must write everything again).
  bool drain(Store& store);

 private:
  void run();
  bool attempt();

  std::unique_ptr<PrefsFile> file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  WriteBatch inbox_;                // guarded: handed over, not yet taken
  WriteBatch work_;                 // writer only: taken, not yet written
  std::uint64_t handed_ = 0;        // guarded: hand-offs so far
  std::uint64_t attempted_ = 0;     // guarded: hand-offs the writer has tried
  std::uint64_t written_ = 0;       // guarded: hand-offs that are in the file
  bool stop_ = false;               // guarded
  bool stopped_ = false;            // main thread
  bool failing_ = false;            // writer only
  std::vector<LogEntry> messages_;  // guarded
  std::atomic<bool> hasNews_{false};
  bool startedAfresh_ = false;  // guarded
  std::thread thread_;
};

}  // namespace tb
