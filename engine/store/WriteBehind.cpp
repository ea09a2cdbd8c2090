/*
 * Passes changes to a writer thread and tracks them by counting urgent hand-offs. The main thread
 * fills inbox_ under mutex_ and raises urgent_; run() notes that count, takes the inbox, writes
 * with the lock released, and then publishes the count in attempted_ and, on success, in written_.
 * flush() waits for those counters, while finish() joins the thread.
 */
#include "engine/store/WriteBehind.h"

#include <utility>

#include "engine/store/Store.h"

namespace tb {

WriteBehind::WriteBehind(std::unique_ptr<PrefsFile> file, std::chrono::milliseconds interval)
    : file_(std::move(file)), interval_(interval) {
  // A file that could not be opened has been reported already.
  failing_ = !file_->isOpen();
  thread_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind() {
  if (!stopped_) {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      ++urgent_;
    }
    wake_.notify_one();
    thread_.join();
  }
}

void WriteBehind::stage(Store& store) {
  if (stopped_) return;
  std::lock_guard lock(mutex_);
  store.takeChanges(inbox_);
}

void WriteBehind::handOff(Store& store) {
  if (stopped_) return;
  {
    std::lock_guard lock(mutex_);
    store.takeChanges(inbox_);
    ++urgent_;
  }
  wake_.notify_one();
}

bool WriteBehind::flush(Store& store) {
  if (stopped_) return false;
  std::unique_lock lock(mutex_);
  store.takeChanges(inbox_);
  const std::uint64_t mine = ++urgent_;
  wake_.notify_one();
  // If urgent_ was 4, this call is number 5: a write-out already running for 4 does not end the
  // wait, the next one does.
  settled_.wait(lock, [&] { return attempted_ >= mine; });
  return written_ >= mine;
}

bool WriteBehind::finish(Store& store) {
  if (stopped_) return false;
  std::uint64_t mine;
  {
    std::lock_guard lock(mutex_);
    store.takeChanges(inbox_);
    mine = ++urgent_;
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  stopped_ = true;
  drain(store);
  return written_ >= mine;
}

void WriteBehind::drain(Store& store) { deliverNews(store); }

// Writer thread.
void WriteBehind::run() {
  std::unique_lock lock(mutex_);
  std::uint64_t taken = 0;
  for (;;) {
    wake_.wait_for(lock, interval_, [&] { return stop_ || urgent_ != taken; });
    // Count, stop flag and inbox are read under one lock, so they belong together. A hand-off or
    // stop arriving during the write leaves the wait condition true, and another round follows at
    // once.
    taken = urgent_;
    const bool stopping = stop_;
    takeInbox();
    lock.unlock();
    const bool ok = writeWork(stopping);
    lock.lock();
    attempted_ = taken;
    if (ok) written_ = taken;
    settled_.notify_all();
    if (stopping) return;
  }
}

}  // namespace tb
