// Which objects are active in the hierarchy and which components are live:
// the enable and disable hooks, start hooks, the per-frame list joined and
// left as components go live and stop, and moves in the hierarchy.

#include "engine/core/WorldInternals.h"

namespace tb {

void World::Internals::setActive(GameObject& o, bool active) {
  if (o.activeSelf_ == active || o.removed_) return;
  o.activeSelf_ = active;
  if (o.staged_) return;
  GameObject* p = o.transform_.parent_;
  refreshActive(o, p ? p->activeInHierarchy_ : true);
}

void World::Internals::markActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
  if (o.staged_ || o.removed_) return;
  const bool now = parentActive && o.activeSelf_;
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  changed.push_back(&o);
  for (GameObject* c : o.transform_.children_) markActive(*c, now, changed);
}

void World::Internals::runActivationHooks(GameObject& o) {
  if (o.removed_) return;
  // Index loops: a hook may add components to its own object, or switch it off again.
  if (o.activeInHierarchy_) {
    for (std::size_t i = 0; i < o.components_.size() && o.activeInHierarchy_ && !o.removed_; ++i) {
      Component& c = *o.components_[i];
      if (c.removed_) continue;
      if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
      }
      if (c.enabled_ && o.activeInHierarchy_ && !c.removed_) enableComponent(c);
    }
  } else {
    for (std::size_t i = 0; i < o.components_.size(); ++i) disableComponent(*o.components_[i]);
  }
}

void World::Internals::refreshActive(GameObject& o, bool parentActive) {
  // The list version's steps for one root, without making the two lists.
  std::vector<GameObject*> changed;
  markActive(o, parentActive, changed);
  for (GameObject* c : changed) runActivationHooks(*c);
}

void World::Internals::refreshActive(const std::vector<GameObject*>& roots, const std::vector<bool>& parentActive) {
  // Every object's flag is set before any hook runs, so that a creation hook
  // finds every object that is becoming active with it.
  std::vector<GameObject*> changed;
  for (std::size_t i = 0; i < roots.size(); ++i) markActive(*roots[i], parentActive[i], changed);
  for (GameObject* o : changed) runActivationHooks(*o);
}

void World::Internals::setEnabled(Component& c, bool on) {
  if (c.enabled_ == on || c.removed_) return;
  c.enabled_ = on;
  GameObject& o = *c.owner_;
  if (o.staged_ || !o.activeInHierarchy_) return;
  if (on) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    if (c.enabled_ && !c.removed_) enableComponent(c);
  } else {
    disableComponent(c);
  }
}

void World::Internals::enableComponent(Component& c) {
  if (c.live_ || c.removed_) return;
  c.live_ = true;
  c.onEnable();
  if (!c.live_ || c.removed_) return;  // switched off again by its own hook
  if (!c.started_)
    w_.pendingStart_.push_back(c.handle_);
  else if (c.type_->has(HookUpdate))
    w_.updates_.add(c);
}

void World::Internals::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  w_.updates_.remove(c);
  c.onDisable();
}

void World::Internals::runStarts() {
  if (w_.pendingStart_.empty()) return;
  auto pending = std::move(w_.pendingStart_);
  w_.pendingStart_.clear();
  for (Handle h : pending) {
    Component* c = w_.component(h);
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->start();
    if (c->live_ && !c->removed_ && c->type_->has(HookUpdate)) w_.updates_.add(*c);
  }
}

// ---------------------------------------------------------------- hierarchy

void World::Internals::detach(GameObject& o) {
  if (GameObject* p = o.transform_.parent_) {
    std::erase(p->transform_.children_, &o);
    o.transform_.setParentLink(nullptr);
  } else {
    std::erase(w_.roots_, &o);
  }
}

void World::Internals::reparent(GameObject& o, GameObject* newParent) {
  if (newParent && newParent->removed_) newParent = nullptr;
  if (o.template_ || o.staged_) {
    if (GameObject* p = o.transform_.parent_) std::erase(p->transform_.children_, &o);
    o.transform_.setParentLink(newParent);
    if (newParent) newParent->transform_.children_.push_back(&o);
    return;
  }
  detach(o);
  o.transform_.setParentLink(newParent);
  if (newParent)
    newParent->transform_.children_.push_back(&o);
  else
    w_.roots_.push_back(&o);
  refreshActive(o, newParent ? newParent->activeInHierarchy_ : true);
}

}  // namespace tb
