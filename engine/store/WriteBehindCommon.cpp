#include <utility>

#include "engine/store/Store.h"
#include "engine/store/WriteBehind.h"

// The parts of the writer that both variants share: the threaded one
// (WriteBehind.cpp) and the web's, stepped from the frame (WriteBehindWeb.cpp).

namespace tb {

void WriteBehind::deliverNews(Store& store) {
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

// Writer thread (the web: the main thread).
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

void WriteBehind::takeInbox() {
  if (inbox_.empty()) return;
  if (work_.empty())
    std::swap(work_, inbox_);
  else
    work_.merge(inbox_);
  inbox_.clear();
}

bool WriteBehind::writeWork(bool stopping) {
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
  return ok;
}

}  // namespace tb
