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

void WriteBehind::drain(Store& store) {
  if (!hasNews_.exchange(false)) return;
  std::vector<LogEntry> messages;
  bool afresh;
  {
    std::lock_guard lock(mutex_);
    messages.swap(messages_);
    afresh = std::exchange(startedAfresh_, false);
  }
  for (const auto& m : messages) Log::write(m.level, m.message);
  if (afresh) store.markAllChanged();
}

// Writer thread.
bool WriteBehind::attempt() {
  const bool opening = !file_->isOpen();
  bool ok = (!opening || file_->open(nullptr)) && file_->write(work_);
  // A failed write may leave the connection unusable (the folder gone, the
  // disk replaced): the next attempt opens the file again.
  if (!ok) file_->close();
  std::vector<LogEntry> news = file_->takeMessages();
  if (!ok && !failing_)
    news.push_back(
        {LogLevel::Error, "store: cannot write " + file_->error() + "; values stay in memory and writing is retried"});
  else if (ok && failing_)
    news.push_back({LogLevel::Info, "store: writing " + file_->path() + " works again"});
  failing_ = !ok;
  if (ok) ++writeOuts_;
  if (!news.empty() || (opening && ok && file_->startedAfresh())) {
    std::lock_guard lock(mutex_);
    for (auto& n : news) messages_.push_back(std::move(n));
    if (opening && ok && file_->startedAfresh()) startedAfresh_ = true;
    hasNews_ = true;
  }
  return ok;
}

void WriteBehind::run() {
  std::unique_lock lock(mutex_);
  std::uint64_t taken = 0;
  for (;;) {
    wake_.wait_for(lock, interval_, [&] { return stop_ || urgent_ != taken; });
    taken = urgent_;
    const bool stopping = stop_;
    if (!inbox_.empty()) {
      if (work_.empty())
        std::swap(work_, inbox_);
      else
        work_.merge(inbox_);
      inbox_.clear();
    }
    lock.unlock();
    const bool ok = work_.empty() || attempt();
    if (ok) work_.clear();
    if (stopping) {
      if (!ok) {
        std::lock_guard guard(mutex_);
        messages_.push_back({LogLevel::Error, "store: " + std::to_string(work_.size() + work_.wipe) +
                                                  " changes could not be written to " + file_->path() +
                                                  " before the end and are lost"});
        hasNews_ = true;
      }
      file_->close();
    }
    lock.lock();
    attempted_ = taken;
    if (ok) written_ = taken;
    settled_.notify_all();
    if (stopping) return;
  }
}

}  // namespace tb
