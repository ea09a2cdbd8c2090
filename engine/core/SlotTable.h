#pragma once
// The storage behind generation-checked handles (Handle.h), one table for
// objects and one for components. Index 0 is never handed out, so the empty
// handle names nothing; releasing a slot bumps its generation, so that every
// handle to what it held reads empty from then on, and the slot is reused.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace tb {

// P is what a slot holds: an owning or a plain pointer.
template <class P>
class SlotTable {
 public:
  using Item = std::remove_reference_t<decltype(*std::declval<P&>())>;

  // Slots start at `firstGeneration`, so that a handle kept from an earlier
  // table (a class-wide field in a test run) never names an item of this one.
  explicit SlotTable(std::uint32_t firstGeneration) : firstGeneration_(firstGeneration) { slots_.emplace_back(); }

  Handle allocate(P item) {
    std::uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({nullptr, firstGeneration_});
    }
    Slot& slot = slots_[index];
    slot.item = std::move(item);
    return {index, slot.generation};
  }

  // What `h` names now, or null when its slot was released since. Slot 0
  // holds nothing for good, so the empty handle needs no test of its own.
  Item* find(Handle h) const {
    if (h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    return s.generation == h.generation ? std::to_address(s.item) : nullptr;
  }

  // Empties the slot `h` names (it must name something) and hands back what
  // it held.
  P release(Handle h) {
    Slot& s = slots_[h.index];
    P item = std::move(s.item);
    s.item = nullptr;
    ++s.generation;
    free_.push_back(h.index);
    return item;
  }

  template <class F>
  void forEach(F&& visit) const {
    for (const Slot& s : slots_)
      if (s.item) visit(*s.item);
  }

 private:
  struct Slot {
    P item = nullptr;
    std::uint32_t generation = 1;
  };
  std::uint32_t firstGeneration_;
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace tb
