#pragma once
// Runs of free pages kept for reuse, by address: the bookkeeping of a pool of
// pages, without mapping any. A run added next to another joins it; a taken
// block comes from the least run that holds it; a trim gives back the tail
// of the highest run first. Lengths and addresses are whole pages, as the
// caller maps them.

#include <cstddef>
#include <cstdint>
#include <map>

namespace tb {

class PageRuns {
 public:
  struct Run {
    std::uintptr_t at = 0;
    std::size_t length = 0;
  };

  void add(std::uintptr_t at, std::size_t length);
  // The start of `length` bytes cut from the least run that holds them; 0
  // when none does.
  std::uintptr_t take(std::size_t length);
  // Cuts up to `bytes` from the end of the highest run and returns what was
  // cut, for the caller to give back (length 0: no run left).
  Run cutTail(std::size_t bytes);

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return runs_.size(); }

 private:
  std::map<std::uintptr_t, std::size_t> runs_;
  std::size_t bytes_ = 0;
};

}  // namespace tb
