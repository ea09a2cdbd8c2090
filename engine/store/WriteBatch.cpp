/*
 * Collects changes in a vector of which only the first size_ items count; emptying a batch lowers
 * size_ and leaves the strings their capacity.
 */
#include "engine/store/WriteBatch.h"

namespace tb {

WriteChange& WriteBatch::slot(std::string_view key, bool merge) {
  if (merge)
    for (std::size_t i = 0; i < size_; ++i)
      if (items_[i].key == key) return items_[i];
  if (size_ == items_.size()) items_.emplace_back();
  // A reused slot still carries its former op, number and text until the caller overwrites them.
  WriteChange& c = items_[size_++];
  c.key.assign(key);
  return c;
}

void WriteBatch::startWipe() {
  size_ = 0;
  wipe = true;
}

void WriteBatch::merge(const WriteBatch& newer) {
  if (newer.wipe) startWipe();
  for (std::size_t i = 0; i < newer.size_; ++i) {
    const WriteChange& from = newer.items_[i];
    WriteChange& to = slot(from.key, true);
    to.op = from.op;
    to.number = from.number;
    to.text = from.text;
  }
}

void WriteBatch::clear() {
  size_ = 0;
  wipe = false;
}

}  // namespace tb
