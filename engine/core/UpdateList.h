#pragma once
// The components the per-frame hook visits, by their type's update order and,
// within one order, in the order they joined. The list is dense: a component
// that leaves makes a hole, which compact() closes at the end of the frame.
// While the visit runs, the list's storage stays put: a component that joins
// then waits in a side list and is first visited in the next frame.
//
// Consecutive entries of one type form a run, visited by that type's own loop
// (visitUpdates<T>, TypeInfo::updateVisitor), which calls T::update directly:
// the visit costs a load, a test for a hole and the hook's own work.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb {

class Component;

// Visits `count` entries of one type from `entries`, skipping holes. Entries
// are read one at a time: a hook may make a hole further on.
using UpdateVisitor = void (*)(Component* const* entries, std::size_t count);

// The visitor of a component type T with its own per-frame hook: a direct
// call, since every component that names T's type was made as a T.
//
// Most types have one component in a scene, so most runs are one entry long.
// The loop and the single call are functions of their own: the loop's
// registers, kept across a hook inlined into it, cost more than a small hook,
// and a run of one entry pays none of them.
namespace detail {
template <class T>
[[gnu::noinline]] void updateOne(Component* c) {
  static_cast<T*>(c)->T::update();
}
template <class T>
[[gnu::noinline]] void updateRun(Component* const* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = entries[i]) static_cast<T*>(c)->T::update();
}
}  // namespace detail

template <class T>
void visitUpdates(Component* const* entries, std::size_t count) {
  if (count != 1) return detail::updateRun<T>(entries, count);
  if (Component* c = entries[0]) detail::updateOne<T>(c);
}

class UpdateList {
 public:
  static constexpr std::int32_t absent = -1;
  static constexpr std::int32_t joining = -2;

  // Where a component keeps its place in the list (absent, joining or an
  // index); only the list writes it.
  using PlaceOf = std::int32_t& (*)(Component&);
  explicit UpdateList(PlaceOf placeOf) : placeOf_(placeOf) {}

  void add(Component& c);
  void remove(Component& c);
  // One per-frame hook call for every entry present when the visit starts.
  void visit();
  // Closes the holes, keeping the order.
  void compact() {
    if (holes_) closeHoles();
  }

 private:
  struct Run {
    std::uint32_t begin;
    std::uint32_t end;
    UpdateVisitor visitor;
  };
  // Puts c at `index` and extends the last run, or starts one.
  void place(Component& c, std::size_t index);
  void append(Component& c);
  // Puts c among the entries of a higher order (rare: most types share one).
  void insertBefore(Component& c, int order);
  void closeHoles();

  PlaceOf placeOf_;
  std::vector<Component*> entries_;
  std::vector<Run> runs_;
  std::vector<Component*> joiners_;
  int lastOrder_ = 0;  // no lower than any entry's order: a lower one is inserted, not appended
  bool visiting_ = false;
  bool holes_ = false;
};

}  // namespace tb
