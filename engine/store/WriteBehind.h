#pragma once
// The writer thread behind the store. The main thread stages the store's
// changes at the end of every frame that made some (a short uncontended lock,
// no system call, no allocation once warm); the writer wakes every interval of
// real time, so whether or not the game's clock runs, and writes what is
// staged in one transaction. An urgent hand-off (focus loss, scene load, exit)
// wakes it at once. A write-out that fails keeps its changes, merged with
// whatever is staged since, and is tried again at each interval; the failure
// is reported once, and once more when writing works again. Messages are
// queued for the main thread to log, so that the log is only written from
// there.
//
// The timed write-out is not woken by the main thread on purpose: waking a
// sleeping thread is a system call that costs more than a whole frame.
//
// The web build has no threads: its variant (WriteBehindWeb.cpp) writes out
// on the main thread, at once for an urgent hand-off, flush and finish, and
// from drain() (every frame) once the interval has passed with something to
// write or to retry; each write-out that commits is followed by a sync of the
// data folder to the browser's storage.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/WriteBatch.h"

namespace tb {

class Store;

class WriteBehind {
 public:
  // Takes the file, open or not (a file that could not be opened is opened at
  // the first write-out that works).
  WriteBehind(std::unique_ptr<PrefsFile> file, std::chrono::milliseconds interval);
  ~WriteBehind();  // finish()
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Main thread. Moves the store's changes to the writer, for its next write-out.
  void stage(Store& store);
  // The same, and wakes the writer to write them out now.
  void handOff(Store& store);
  // Hands off, then waits until the writer has tried everything handed over;
  // true when all of it is in the file.
  bool flush(Store& store);
  // Hands off, makes a last attempt and stops the writer (the file closes).
  // Returns as flush() does. Later hand-offs are dropped.
  bool finish(Store& store);

  // Main thread: logs the writer's messages; when the file had to be started
  // afresh, makes the store write everything again.
  void drain(Store& store);
  // Write-outs committed so far.
  std::uint64_t writeOuts() const { return writeOuts_; }

 private:
  void run();
  bool attempt();
  // drain() without the web variant's timed write-out.
  void deliverNews(Store& store);
  // Merges what was handed over into the work (the desktop: under mutex_).
  void takeInbox();
  // Writes the work out (not under mutex_); when stopping, reports what is
  // lost and closes the file. True when nothing is left unwritten.
  bool writeWork(bool stopping);
  // The web variant: writes out now, then syncs the data folder.
  bool writeNow(bool stopping);

  std::unique_ptr<PrefsFile> file_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  WriteBatch inbox_;                // guarded: handed over, not yet taken
  WriteBatch work_;                 // writer only: taken, not yet written
  std::uint64_t urgent_ = 0;        // guarded: urgent hand-offs so far
  std::uint64_t attempted_ = 0;     // guarded: urgent hand-offs the writer has tried
  std::uint64_t written_ = 0;       // guarded: urgent hand-offs that are in the file
  bool stop_ = false;               // guarded
  bool stopped_ = false;            // main thread
  bool failing_ = false;            // writer only
  std::vector<LogEntry> messages_;  // guarded
  std::atomic<bool> hasNews_{false};
  std::atomic<std::uint64_t> writeOuts_{0};
  bool startedAfresh_ = false;                 // guarded
  std::chrono::steady_clock::time_point due_;  // the web variant: the next timed write-out
  std::thread thread_;                         // the desktop variant only
};

}  // namespace tb
