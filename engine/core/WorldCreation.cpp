// Objects and components join a world: at once for game code, staged for the
// loader and for copies (built without hooks, then made live together).

#include "engine/core/WorldInternals.h"

namespace tb {

// Links the new object under its parent but leaves a parentless one out of roots_; createObject or
// activateStaged enters it there once it is ready to join the scene.
GameObject& World::Internals::createStaged(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(w_, std::move(name));
  GameObject& o = *owned;
  // The slot table takes ownership here. The reference o stays good because the move passes on the
  // pointer, not the object.
  o.handle_ = w_.objects_.allocate(std::move(owned));
  detail::handlesChanged();
  if (parent) {
    o.transform_.setParentLink(parent);
    parent->transform_.children_.push_back(&o);
  }
  return o;
}

Component& World::Internals::addStagedComponent(GameObject& o, const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  c->owner_ = &o;
  c->type_ = &type;
  // The slot gets only a plain pointer; the owner's component list holds the component itself.
  c->handle_ = w_.components_.allocate(c.get());
  detail::handlesChanged();
  Component& ref = *c;
  o.components_.push_back(std::move(c));
  // Entered by handle at creation, whatever the component's enabled state.
  if (type.has(HookFocus)) w_.focusList_.push_back(ref.handle_);
  if (type.has(HookGui)) w_.guiList_.push_back(ref.handle_);
  return ref;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  if (parent && parent->removed_) parent = nullptr;  // a removed parent is freed at the end of the frame
  Internals in(*this);
  GameObject& o = in.createStaged(std::move(name), nullptr);
  if (parent) {
    o.transform_.setParentLink(parent);
    parent->transform_.children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  o.staged_ = false;
  in.refreshActive(o, parent ? parent->activeInHierarchy_ : true);
  return o;
}

// On a staged or inactive object this only attaches the component; no hook runs here.
Component& World::Internals::addComponent(GameObject& o, const TypeInfo& type) {
  Component& c = addStagedComponent(o, type);
  if (!o.staged_ && o.activeInHierarchy_) {
    c.awoken_ = true;
    c.awake();
    // awake() is game code and may disable or remove this very component, or deactivate its
    // object, so all three are tested again.
    if (c.enabled_ && o.activeInHierarchy_ && !c.removed_) enableComponent(c);
  }
  return c;
}

void World::Internals::activateStaged(const std::vector<GameObject*>& roots) {
  auto unstage = [](auto& self, GameObject& o) -> void {
    o.staged_ = false;
    for (GameObject* c : o.transform_.children_) self(self, *c);
  };
  auto parentActive = [](const GameObject& root) {
    // A root without a parent counts as standing under an active one.
    return root.transform_.parent_ ? root.transform_.parent_->activeInHierarchy_ : true;
  };
  if (roots.size() == 1) {  // a copy: the one-root steps, without the lists
    GameObject& root = *roots.front();
    unstage(unstage, root);
    if (!root.transform_.parent_) w_.roots_.push_back(&root);
    refreshActive(root, parentActive(root));
    return;
  }
  std::vector<bool> flags;
  flags.reserve(roots.size());
  for (GameObject* root : roots) {
    unstage(unstage, *root);
    // A root already linked to a parent, such as a copy made under one, is reached through that
    // parent and must not be listed twice.
    if (!root->transform_.parent_) w_.roots_.push_back(root);
    // flags[i] belongs to roots[i], so both keep the same order.
    flags.push_back(parentActive(*root));
  }
  refreshActive(roots, flags);
}

void World::Internals::discardStaged(GameObject& root) {
  std::function<void(GameObject&)> drop = [&](GameObject& o) {
    for (GameObject* c : o.transform_.children_) drop(*c);
    for (auto& comp : o.components_) {
      comp->removed_ = true;
      releaseComponentSlot(*comp);
    }
    o.removed_ = true;
    releaseObjectSlot(o);  // the release tells references that the answers changed
  };
  // Both lists hold plain pointers, so the root leaves them before its slot is released; erasing
  // an absent entry does nothing.
  if (GameObject* p = root.transform_.parent_) std::erase(p->transform_.children_, &root);
  std::erase(w_.templates_, &root);
  drop(root);
}

// The mark goes on the whole tree, since destroy and destroyNow test it on the object they are
// given; only the root is listed.
void World::Internals::keepAsTemplate(GameObject& root) {
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.template_ = true;
    for (GameObject* c : o.transform_.children_) mark(*c);
  };
  mark(root);
  w_.templates_.push_back(&root);
}

}  // namespace tb
