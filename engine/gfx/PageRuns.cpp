/*
 * Free ranges sit in a map ordered by start address, so joining looks only at the entries on
 * either side of a new one. Every change to the map also adjusts bytes_, which stays the sum of
 * the lengths.
 */
#include "engine/gfx/PageRuns.h"

#include <algorithm>
#include <iterator>

namespace tb {

void PageRuns::add(std::uintptr_t at, std::size_t length) {
  if (length == 0) return;
  bytes_ += length;
  auto next = runs_.lower_bound(at);
  // With runs at 0x1000 and 0x3000, each 0x1000 long, adding 0x2000 absorbs the later one here and
  // then extends the earlier to 0x3000 bytes.
  if (next != runs_.end() && at + length == next->first) {
    length += next->second;
    next = runs_.erase(next);
  }
  if (next != runs_.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == at) {
      before->second += length;
      return;
    }
  }
  runs_.emplace(at, length);
}

std::uintptr_t PageRuns::take(std::size_t length) {
  if (length == 0) return 0;
  auto best = runs_.end();
  // The strict comparison lets the lowest address win among equal runs.
  for (auto it = runs_.begin(); it != runs_.end(); ++it)
    if (it->second >= length && (best == runs_.end() || it->second < best->second)) best = it;
  if (best == runs_.end()) return 0;
  const std::uintptr_t at = best->first;
  const std::size_t rest = best->second - length;
  runs_.erase(best);
  if (rest > 0) runs_.emplace(at + length, rest);
  bytes_ -= length;
  return at;
}

PageRuns::Run PageRuns::cutTail(std::size_t bytes) {
  if (runs_.empty() || bytes == 0) return {};
  auto last = std::prev(runs_.end());
  const std::size_t cut = std::min(last->second, bytes);
  const Run gone{last->first + last->second - cut, cut};
  if (cut == last->second)
    runs_.erase(last);
  else
    last->second -= cut;
  bytes_ -= cut;
  return gone;
}

}  // namespace tb
