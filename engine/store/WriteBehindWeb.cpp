#include <utility>

#include "engine/store/DataDir.h"
#include "engine/store/Store.h"
#include "engine/store/WriteBehind.h"

// The web variant of the writer: no thread (the page has one), the same
// write-out points. Urgent hand-offs, flush and finish write out at once;
// staged changes, and a write-out that failed, go out from drain() -- called
// every frame -- once the interval has passed since the last write-out.

namespace tb {

namespace {
std::chrono::steady_clock::time_point now() { return std::chrono::steady_clock::now(); }
}  // namespace

WriteBehind::WriteBehind(std::unique_ptr<PrefsFile> file, std::chrono::milliseconds interval)
    : file_(std::move(file)), interval_(interval), due_(now() + interval) {
  // A file that could not be opened has been reported already.
  failing_ = !file_->isOpen();
}

WriteBehind::~WriteBehind() {
  if (!stopped_) writeNow(true);
}

bool WriteBehind::writeNow(bool stopping) {
  const std::uint64_t before = writeOuts_;
  takeInbox();
  const bool ok = writeWork(stopping);
  due_ = now() + interval_;
  const std::uint64_t mine = ++urgent_;
  attempted_ = mine;
  if (ok) written_ = mine;
  if (writeOuts_ != before) syncDataDir();
  return ok;
}

void WriteBehind::stage(Store& store) {
  if (stopped_) return;
  store.takeChanges(inbox_);
}

void WriteBehind::handOff(Store& store) {
  if (stopped_) return;
  store.takeChanges(inbox_);
  writeNow(false);
}

bool WriteBehind::flush(Store& store) {
  if (stopped_) return false;
  store.takeChanges(inbox_);
  return writeNow(false);
}

bool WriteBehind::finish(Store& store) {
  if (stopped_) return false;
  store.takeChanges(inbox_);
  const bool ok = writeNow(true);
  stopped_ = true;
  drain(store);
  return ok;
}

void WriteBehind::drain(Store& store) {
  if (!stopped_ && (!inbox_.empty() || !work_.empty()) && now() >= due_) writeNow(false);
  deliverNews(store);
}

}  // namespace tb
