#pragma once
// The changes of one write-out: an optional wipe first, then at most one
// change per key. Slots are reused from batch to batch, so that handing a
// steady stream of changes to the writer does not allocate.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

struct WriteChange {
  enum class Op : std::uint8_t { SetInt, SetText, Delete };
  std::string key;
  Op op = Op::Delete;
  std::int32_t number = 0;
  std::string text;
};

class WriteBatch {
 public:
  bool wipe = false;

  bool empty() const { return !wipe && size_ == 0; }
  std::size_t size() const { return size_; }
  const WriteChange& operator[](std::size_t i) const { return items_[i]; }

  // The slot for `key`: its earlier change when `merge` and the batch holds
  // one, else a fresh slot (callers that know the key is new pass false: the
  // search is linear).
  WriteChange& slot(std::string_view key, bool merge);
  // Everything in the batch goes; the wipe comes first.
  void startWipe();
  // Takes `newer`'s changes over these.
  void merge(const WriteBatch& newer);
  void clear();

 private:
  std::vector<WriteChange> items_;
  std::size_t size_ = 0;
};

}  // namespace tb
