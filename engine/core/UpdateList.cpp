/*
 * Keeps components sorted by update order and calls their hooks run by run. Each component's
 * stored place ties it to its entry, so leaving needs no search of the entries. Joins during a
 * visit wait until it ends, then go through the same append as others.
 */
#include "engine/core/UpdateList.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace tb {

namespace {
// For a type registered without a visitor of its own.
void visitVirtual(Component* const* entries, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    if (Component* c = entries[i]) c->update();
}

UpdateVisitor visitorOf(const Component& c) {
  UpdateVisitor v = c.type().updateVisitor;
  return v ? v : &visitVirtual;
}
}  // namespace

void UpdateList::place(Component& c, std::size_t index) {
  placeOf_(c) = static_cast<std::int32_t>(index);
  const auto at = static_cast<std::uint32_t>(index);
  const UpdateVisitor v = visitorOf(c);
  // With a last run of {0, 2, v}, index 2 with visitor v makes it {0, 3, v}; another visitor
  // starts {2, 3, ...}.
  if (!runs_.empty() && runs_.back().visitor == v && runs_.back().end == at)
    ++runs_.back().end;
  else
    runs_.push_back({at, at + 1, v});
}

void UpdateList::append(Component& c) {
  const int order = c.type().updateOrder;
  if (entries_.empty()) lastOrder_ = order;
  if (order < lastOrder_) return insertBefore(c, order);
  lastOrder_ = order;
  place(c, entries_.size());
  entries_.push_back(&c);
}

void UpdateList::insertBefore(Component& c, int order) {
  // The search and the loop below dereference every entry, so no hole may remain.
  closeHoles();
  const auto at = std::find_if(entries_.begin(), entries_.end(),
                               [order](const Component* e) { return e->type().updateOrder > order; });
  // Orders 0, 0, 5 take a new 0 at index 2, behind its equals; later places shift, so all are
  // rebuilt.
  entries_.insert(at, &c);
  runs_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) place(*entries_[i], i);
}

void UpdateList::add(Component& c) {
  if (placeOf_(c) != absent) return;
  if (visiting_) {
    placeOf_(c) = joining;
    joiners_.push_back(&c);
    return;
  }
  append(c);
}

void UpdateList::remove(Component& c) {
  std::int32_t& place = placeOf_(c);
  if (place == absent) return;
  if (place == joining) {
    std::erase(joiners_, &c);
  } else {
    // Nulling the entry keeps the other components' indices valid.
    entries_[static_cast<std::size_t>(place)] = nullptr;
    holes_ = true;
  }
  place = absent;
}

void UpdateList::visit() {
  // The runs cover the entries present now; joiners do not touch either.
  visiting_ = true;
  Component* const* entries = entries_.data();
  for (const Run& r : runs_) r.visitor(entries + r.begin, r.end - r.begin);
  visiting_ = false;
  for (Component* c : joiners_) append(*c);
  joiners_.clear();
}

void UpdateList::closeHoles() {
  runs_.clear();
  std::size_t out = 0;
  for (Component* c : entries_)
    if (c) {
      place(*c, out);
      entries_[out++] = c;
    }
  entries_.resize(out);
  holes_ = false;
  // Once a trailing order 5 has left entries of order 0, a 3 can be appended again.
  if (!entries_.empty()) lastOrder_ = entries_.back()->type().updateOrder;
}

}  // namespace tb
