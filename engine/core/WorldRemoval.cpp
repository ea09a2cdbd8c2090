// The removal queue: removals due at the end of a frame or later, removal at
// once, and the end-of-frame sweep that frees what was removed.

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb {

void World::destroy(GameObject& o, float delay) {
  if (o.removed_ || o.template_) return;
  removals_.push_back({o.handle_, false, time_.time + std::max(0.0f, delay)});
  nextRemovalDue_ = std::min(nextRemovalDue_, removals_.back().due);
}

void World::destroy(Component& c, float delay) {
  if (c.removed_) return;
  removals_.push_back({c.handle_, true, time_.time + std::max(0.0f, delay)});
  nextRemovalDue_ = std::min(nextRemovalDue_, removals_.back().due);
}

void World::destroyNow(GameObject& o) {
  if (o.removed_ || o.template_) return;
  Internals(*this).teardown(o);
}

void World::dontDestroyOnLoad(GameObject& o) {
  if (o.transform_.parent_) {
    Log::info("DontDestroyOnLoad only works for root objects: " + o.path());
    return;
  }
  o.survives_ = true;
}

namespace {
// Each object before its children, depth first: the order the hooks run in.
void collectTree(GameObject& o, std::vector<GameObject*>& tree) {
  if (o.isRemoved()) return;
  tree.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) collectTree(*o.child(i), tree);
}
}  // namespace

void World::Internals::teardown(GameObject& root) {
  // Collect the tree first: hooks below may reshape it. A hook may tear
  // another tree down at once, so the list is this call's own, taken from the
  // kept one when that is free.
  std::vector<GameObject*> tree;
  tree.swap(w_.teardownTree_);
  tree.clear();
  collectTree(root, tree);
  for (GameObject* o : tree) o->removed_ = true;  // handles read empty from here on
  detail::handlesChanged();
  for (GameObject* o : tree)
    for (auto& c : o->components_) disableComponent(*c);
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->removed_) {
        c->removed_ = true;
        detail::handlesChanged();
        c->onDestroy();
      }
  detach(root);
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      c->removed_ = true;
      releaseComponentSlot(*c);  // which tells references
    }
    if (o != &root) o->transform_.setParentLink(nullptr);
    o->transform_.children_.clear();
    o->activeInHierarchy_ = false;
    releaseObjectSlot(*o);
  }
  if (tree.capacity() > w_.teardownTree_.capacity()) tree.swap(w_.teardownTree_);
}

void World::Internals::teardownComponent(Component& c) {
  if (c.removed_) return;
  disableComponent(c);
  c.removed_ = true;
  detail::handlesChanged();
  if (c.awoken_) c.onDestroy();
  releaseComponentSlot(c);
  // It leaves its object's list at the end of the frame: a loop over that list
  // may be running now.
  if (std::find(w_.sweep_.begin(), w_.sweep_.end(), c.owner_->handle_) == w_.sweep_.end())
    w_.sweep_.push_back(c.owner_->handle_);
}

void World::destroyNow(Component& c) { Internals(*this).teardownComponent(c); }

// A removed object is out of the scene once torn down (its hooks run, its
// slot released, its tree taken apart); what is left is its memory. That goes
// back a few objects a frame: a frame that removes many (a log's break, a
// level's end) would otherwise pay for all of it at once. A quarter of what
// waits, and at least two, go each frame, so a backlog drains within a few
// frames whatever the rate of removals. A scene load frees everything.
void World::Internals::freeRemoved() {
  auto& g = w_.graveyard_;
  const std::size_t n = std::min(g.size(), std::max<std::size_t>(2, g.size() / 4));
  g.erase(g.end() - static_cast<std::ptrdiff_t>(n), g.end());
}

void World::Internals::sweepComponents() {
  for (Handle h : w_.sweep_) {
    GameObject* o = w_.object(h);
    if (!o) continue;
    auto& list = o->components_;
    for (auto& c : list)
      if (c->removed_) w_.componentGraveyard_.push_back(std::move(c));
    std::erase_if(list, [](const auto& c) { return !c; });
  }
  w_.sweep_.clear();
  w_.componentGraveyard_.clear();
}

void World::Internals::processRemovals() {
  // A destroy hook may remove more; those due now go in the same pass.
  for (int round = 0; round < 16 && !w_.removals_.empty(); ++round) {
    // Most frames only wait for removals later on: they split nothing.
    const double now = w_.time_.time;
    if (w_.nextRemovalDue_ > now ||
        std::none_of(w_.removals_.begin(), w_.removals_.end(), [&](const auto& r) { return r.due <= now; }))
      break;
    // The due entries leave the queue in order; the rest close up behind them.
    std::vector<PendingRemoval> due;
    due.swap(w_.dueRemovals_);
    due.clear();
    double next = std::numeric_limits<double>::infinity();
    auto kept = w_.removals_.begin();
    for (const auto& r : w_.removals_)
      if (r.due <= now) {
        due.push_back(r);
      } else {
        *kept++ = r;
        next = std::min(next, r.due);
      }
    w_.removals_.erase(kept, w_.removals_.end());
    w_.nextRemovalDue_ = next;  // before the hooks below: a destroy there lowers it
    for (const auto& r : due) {
      if (r.isComponent) {
        if (Component* c = w_.component(r.target)) teardownComponent(*c);
      } else if (GameObject* o = w_.object(r.target)) {
        teardown(*o);
      }
    }
    due.swap(w_.dueRemovals_);
  }
  // Entries whose target went some other way; none can have since the last
  // sweep unless a slot was released.
  if (w_.removalsSweptAt_ == w_.releases_) return;
  w_.removalsSweptAt_ = w_.releases_;
  std::erase_if(w_.removals_, [&](const PendingRemoval& r) {
    return r.isComponent ? w_.component(r.target) == nullptr : w_.object(r.target) == nullptr;
  });
}

}  // namespace tb
