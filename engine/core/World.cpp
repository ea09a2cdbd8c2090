#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"

namespace tb {

namespace {
World* gCurrent = nullptr;
}

World* World::current() { return gCurrent; }

World::World() {
  assert(gCurrent == nullptr && "one World at a time");
  gCurrent = this;
  TypeRegistry::instance().captureClassWide();
  // Slots of each world start at their own generation, so that a handle kept
  // from an earlier world (a class-wide field in a test run) never names an
  // object of this one.
  static std::uint32_t worlds = 0;
  firstGeneration_ = (++worlds << 16) | 1u;
  objects_.emplace_back();  // index 0 is the empty handle
  components_.emplace_back();
}

World::~World() {
  scheduler_.clear();
  // Tear down without hooks: the app is gone, no game code may run now.
  for (auto& slot : objects_)
    if (slot.object) slot.object->removed_ = true;
  modules_.clear();
  gCurrent = nullptr;
}

// ---------------------------------------------------------------- handles

Handle World::allocObject(std::unique_ptr<GameObject> o) {
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
    objects_.back().generation = firstGeneration_;
  }
  ObjectSlot& slot = objects_[index];
  Handle h{index, slot.generation};
  o->handle_ = h;
  slot.object = std::move(o);
  return h;
}

Handle World::allocComponent(Component* c) {
  std::uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.emplace_back();
    components_.back().generation = firstGeneration_;
  }
  ComponentSlot& slot = components_[index];
  slot.component = c;
  return {index, slot.generation};
}

GameObject* World::object(Handle h) const {
  if (h.index == 0 || h.index >= objects_.size()) return nullptr;
  const ObjectSlot& s = objects_[h.index];
  if (s.generation != h.generation || !s.object || s.object->removed_) return nullptr;
  return s.object.get();
}

Component* World::component(Handle h) const {
  if (h.index == 0 || h.index >= components_.size()) return nullptr;
  const ComponentSlot& s = components_[h.index];
  if (s.generation != h.generation || !s.component || s.component->removed_) return nullptr;
  return s.component;
}

void World::releaseComponentSlot(Component& c) {
  ComponentSlot& s = components_[c.handle_.index];
  if (s.component != &c || s.generation != c.handle_.generation) return;  // released already
  s.component = nullptr;
  ++s.generation;
  freeComponents_.push_back(c.handle_.index);
}

// ---------------------------------------------------------------- creation

GameObject& World::createStaged(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& o = *owned;
  allocObject(std::move(owned));
  if (parent) {
    o.transform_.parent_ = parent;
    parent->transform_.children_.push_back(&o);
  }
  return o;
}

Component& World::addStagedComponent(GameObject& o, const TypeInfo& type) {
  std::unique_ptr<Component> c = type.create();
  c->owner_ = &o;
  c->type_ = &type;
  c->handle_ = allocComponent(c.get());
  Component& ref = *c;
  o.components_.push_back(std::move(c));
  if (type.has(HookFocus)) focusList_.push_back(ref.handle_);
  if (type.has(HookGui)) guiList_.push_back(ref.handle_);
  return ref;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
  if (parent && parent->removed_) parent = nullptr;  // a removed parent is freed at the end of the frame
  GameObject& o = createStaged(std::move(name), nullptr);
  if (parent) {
    o.transform_.parent_ = parent;
    parent->transform_.children_.push_back(&o);
  } else {
    roots_.push_back(&o);
  }
  o.staged_ = false;
  refreshActive(o, parent ? parent->activeInHierarchy_ : true);
  return o;
}

Component& World::addComponentImpl(GameObject& o, const TypeInfo& type) {
  Component& c = addStagedComponent(o, type);
  if (!o.staged_ && o.activeInHierarchy_) {
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && o.activeInHierarchy_ && !c.removed_) enableComponent(c);
  }
  return c;
}

void World::activateStaged(const std::vector<GameObject*>& roots) {
  std::function<void(GameObject&)> unstage = [&](GameObject& o) {
    o.staged_ = false;
    for (GameObject* c : o.transform_.children_) unstage(*c);
  };
  std::vector<bool> parentActive;
  for (GameObject* root : roots) {
    unstage(*root);
    if (!root->transform_.parent_) roots_.push_back(root);
    parentActive.push_back(root->transform_.parent_ ? root->transform_.parent_->activeInHierarchy_ : true);
  }
  refreshActive(roots, parentActive);
}

void World::discardStaged(GameObject& root) {
  std::function<void(GameObject&)> drop = [&](GameObject& o) {
    for (GameObject* c : o.transform_.children_) drop(*c);
    for (auto& comp : o.components_) {
      comp->removed_ = true;
      releaseComponentSlot(*comp);
    }
    o.removed_ = true;
    ObjectSlot& slot = objects_[o.handle_.index];
    ++slot.generation;
    freeObjects_.push_back(o.handle_.index);
    graveyard_.push_back(std::move(slot.object));
  };
  if (GameObject* p = root.transform_.parent_) std::erase(p->transform_.children_, &root);
  std::erase(templates_, &root);
  drop(root);
}

void World::keepAsTemplate(GameObject& root) {
  std::function<void(GameObject&)> mark = [&](GameObject& o) {
    o.template_ = true;
    for (GameObject* c : o.transform_.children_) mark(*c);
  };
  mark(root);
  templates_.push_back(&root);
}

// ---------------------------------------------------------------- activity

void World::setActiveImpl(GameObject& o, bool active) {
  if (o.activeSelf_ == active || o.removed_) return;
  o.activeSelf_ = active;
  if (o.staged_) return;
  GameObject* p = o.transform_.parent_;
  refreshActive(o, p ? p->activeInHierarchy_ : true);
}

void World::markActive(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
  if (o.staged_ || o.removed_) return;
  const bool now = parentActive && o.activeSelf_;
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  changed.push_back(&o);
  for (GameObject* c : o.transform_.children_) markActive(*c, now, changed);
}

void World::runActivationHooks(GameObject& o) {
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

void World::refreshActive(GameObject& o, bool parentActive) {
  refreshActive(std::vector<GameObject*>{&o}, {parentActive});
}

void World::refreshActive(const std::vector<GameObject*>& roots, const std::vector<bool>& parentActive) {
  // Every object's flag is set before any hook runs, so that a creation hook
  // finds every object that is becoming active with it.
  std::vector<GameObject*> changed;
  for (std::size_t i = 0; i < roots.size(); ++i) markActive(*roots[i], parentActive[i], changed);
  for (GameObject* o : changed) runActivationHooks(*o);
}

void World::setEnabledImpl(Component& c, bool on) {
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

void World::enableComponent(Component& c) {
  if (c.live_ || c.removed_) return;
  c.live_ = true;
  c.onEnable();
  if (!c.live_ || c.removed_) return;  // switched off again by its own hook
  if (!c.started_) {
    pendingStart_.push_back(c.handle_);
  } else {
    addToUpdateList(c);
  }
}

void World::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  removeFromUpdateList(c);
  c.onDisable();
}

void World::addToUpdateList(Component& c) {
  if (!c.type_->has(HookUpdate) || c.updateIndex_ != notInUpdateList) return;
  if (updating_) {
    // The per-frame loop holds the list's storage: join after it.
    c.updateIndex_ = joiningUpdateList;
    updateJoiners_.push_back(&c);
    return;
  }
  c.updateIndex_ = static_cast<std::int32_t>(updateList_.size());
  updateList_.push_back(&c);
}

void World::removeFromUpdateList(Component& c) {
  if (c.updateIndex_ == notInUpdateList) return;
  if (c.updateIndex_ == joiningUpdateList) {
    std::erase(updateJoiners_, &c);
  } else {
    updateList_[static_cast<std::size_t>(c.updateIndex_)] = nullptr;
    updateListHoles_ = true;
  }
  c.updateIndex_ = notInUpdateList;
}

// ---------------------------------------------------------------- hierarchy

void World::detach(GameObject& o) {
  if (GameObject* p = o.transform_.parent_) {
    std::erase(p->transform_.children_, &o);
    o.transform_.parent_ = nullptr;
  } else {
    std::erase(roots_, &o);
  }
}

void World::reparentImpl(GameObject& o, GameObject* newParent) {
  if (newParent && newParent->removed_) newParent = nullptr;
  if (o.template_ || o.staged_) {
    if (GameObject* p = o.transform_.parent_) std::erase(p->transform_.children_, &o);
    o.transform_.parent_ = newParent;
    if (newParent) newParent->transform_.children_.push_back(&o);
    return;
  }
  detach(o);
  o.transform_.parent_ = newParent;
  if (newParent)
    newParent->transform_.children_.push_back(&o);
  else
    roots_.push_back(&o);
  refreshActive(o, newParent ? newParent->activeInHierarchy_ : true);
}

// ---------------------------------------------------------------- copies

GameObject* World::copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject& o = createStaged(src.name_, parent);
  o.tag_ = src.tag_;
  o.layer_ = src.layer_;
  o.activeSelf_ = src.activeSelf_;
  o.transform_.localPosition_ = src.transform_.localPosition_;
  o.transform_.localRotation_ = src.transform_.localRotation_;
  o.transform_.localScale_ = src.transform_.localScale_;
  o.transform_.touch();
  remap.addObject(src.handle_, o.handle_);
  for (const auto& sc : src.components_) {
    if (sc->removed_) continue;
    Component& c = addStagedComponent(o, *sc->type_);
    c.enabled_ = sc->enabled_;
    sc->type_->copyFields(*sc, c);
    remap.addComponent(sc->handle_, c.handle_);
    pairs.emplace_back(sc.get(), &c);
  }
  for (const GameObject* child : src.transform_.children_)
    if (!child->removed_) copyTree(*child, &o, remap, pairs);
  return &o;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
  if (original.removed_) return nullptr;
  if (parent && parent->removed_) parent = nullptr;  // a removed parent is freed at the end of the frame
  RefRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  GameObject* copy = copyTree(original, nullptr, remap, pairs);
  for (auto& [from, to] : pairs)
    for (const auto& f : to->type_->fields)
      if (f.remap) f.remap(*to, remap);
  if (parent) {
    copy->transform_.parent_ = parent;
    parent->transform_.children_.push_back(copy);
  }
  copy->transform_.setPosition(position);
  copy->transform_.setRotation(Quat(1, 0, 0, 0));
  activateStaged({copy});
  return copy->removed_ ? nullptr : copy;
}

GameObject* World::instantiate(const ObjectRef& original, Vec3 position, GameObject* parent) {
  if (GameObject* o = original.get()) return instantiate(*o, position, parent);
  Log::error(std::string("instantiate: ") + (original.isSet() ? "destroyed" : "empty") +
             " template reference; no copy made");
  return nullptr;
}

// ---------------------------------------------------------------- removal

void World::destroy(GameObject& o, float delay) {
  if (o.removed_ || o.template_) return;
  removals_.push_back({o.handle_, false, time_.time + std::max(0.0f, delay)});
}

void World::destroy(Component& c, float delay) {
  if (c.removed_) return;
  removals_.push_back({c.handle_, true, time_.time + std::max(0.0f, delay)});
}

void World::destroyNow(GameObject& o) {
  if (o.removed_ || o.template_) return;
  teardown(o);
}

void World::dontDestroyOnLoad(GameObject& o) {
  if (o.transform_.parent_) {
    Log::info("DontDestroyOnLoad only works for root objects: " + o.path());
    return;
  }
  o.survives_ = true;
}

void World::teardown(GameObject& root) {
  // Collect the tree first: hooks below may reshape it.
  std::vector<GameObject*> tree;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    if (o.removed_) return;
    tree.push_back(&o);
    for (GameObject* c : o.transform_.children_) collect(*c);
  };
  collect(root);
  for (GameObject* o : tree) o->removed_ = true;  // handles read empty from here on
  for (GameObject* o : tree)
    for (auto& c : o->components_) disableComponent(*c);
  for (GameObject* o : tree)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->removed_) {
        c->removed_ = true;
        c->onDestroy();
      }
  detach(root);
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      c->removed_ = true;
      releaseComponentSlot(*c);
    }
    if (o != &root) o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
    o->activeInHierarchy_ = false;
    ObjectSlot& slot = objects_[o->handle_.index];
    ++slot.generation;
    freeObjects_.push_back(o->handle_.index);
    graveyard_.push_back(std::move(slot.object));  // freed at the end of the frame
  }
}

void World::teardownComponent(Component& c) {
  if (c.removed_) return;
  disableComponent(c);
  c.removed_ = true;
  if (c.awoken_) c.onDestroy();
  releaseComponentSlot(c);
  // It leaves its object's list at the end of the frame: a loop over that list
  // may be running now.
  if (std::find(sweep_.begin(), sweep_.end(), c.owner_->handle_) == sweep_.end()) sweep_.push_back(c.owner_->handle_);
}

void World::destroyNow(Component& c) { teardownComponent(c); }

void World::sweepComponents() {
  for (Handle h : sweep_) {
    GameObject* o = object(h);
    if (!o) continue;
    auto& list = o->components_;
    for (auto& c : list)
      if (c->removed_) componentGraveyard_.push_back(std::move(c));
    std::erase_if(list, [](const auto& c) { return !c; });
  }
  sweep_.clear();
  componentGraveyard_.clear();
}

void World::processRemovals() {
  // A destroy hook may remove more; those due now go in the same pass.
  for (int round = 0; round < 16 && !removals_.empty(); ++round) {
    std::vector<PendingRemoval> due;
    std::vector<PendingRemoval> later;
    for (const auto& r : removals_) (r.due <= time_.time ? due : later).push_back(r);
    if (due.empty()) break;
    removals_ = std::move(later);
    for (const auto& r : due) {
      if (r.isComponent) {
        if (Component* c = component(r.target)) teardownComponent(*c);
      } else if (GameObject* o = object(r.target)) {
        teardown(*o);
      }
    }
  }
  std::erase_if(removals_, [&](const PendingRemoval& r) {
    return r.isComponent ? component(r.target) == nullptr : object(r.target) == nullptr;
  });
}

// ---------------------------------------------------------------- lookups

void World::forEachActive(const std::function<bool(GameObject&)>& visit) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeInHierarchy_ || o.removed_) return true;
    if (!visit(o)) return false;
    for (GameObject* c : o.transform_.children_)
      if (!walk(*c)) return false;
    return true;
  };
  for (GameObject* r : roots_)
    if (!walk(*r)) return;
}

void World::forEachObject(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (o.removed_) return;
    visit(o);
    for (GameObject* c : o.transform_.children_) walk(*c);
  };
  for (GameObject* r : roots_) walk(*r);
}

GameObject* World::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachActive([&](GameObject& o) {
    if (o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachActive([&](GameObject& o) {
    if (o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* World::findByPath(std::string_view path) const {
  const std::vector<GameObject*>* level = &roots_;
  GameObject* current = nullptr;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    current = nullptr;
    for (GameObject* o : *level)
      if (!o->removed_ && o->name_ == name) {
        current = o;
        break;
      }
    if (!current) return nullptr;
    level = &current->transform_.children_;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return current;
}

GameObject* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = findByPath(nameOrPath);
    return o && o->activeInHierarchy_ ? o : nullptr;
  }
  GameObject* found = nullptr;
  forEachActive([&](GameObject& o) {
    if (o.name_ == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// ---------------------------------------------------------------- scenes

bool World::loadScene(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) {
    Log::error("Scene with build index " + std::to_string(index) +
               " couldn't be loaded because it has not been added to the build list");
    return false;
  }
  pendingScene_ = index;
  return true;
}

bool World::loadSceneNow(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) {
    loadScene(index);  // logs
    return false;
  }
  pendingScene_ = -1;
  forEachModule([&](Module& m) { m.sceneUnloading(*this); });
  auto roots = roots_;
  for (GameObject* r : roots)
    if (!r->removed_ && !r->survives_) teardown(*r);
  processRemovals();
  sweepComponents();
  graveyard_.clear();
  time_.sceneLoadTime = time_.time;
  sceneIndex_ = index;
  bool ok = sceneBuilder_ ? sceneBuilder_(*this, index) : true;
  forEachModule([&](Module& m) { m.sceneLoaded(*this); });
  return ok;
}

// ---------------------------------------------------------------- modules, posting

void World::addModule(std::unique_ptr<Module> module) { modules_.push_back(std::move(module)); }

void World::forEachModule(const std::function<void(Module&)>& step) {
  // By index: a step may create a module on first use, which grows the list.
  for (std::size_t i = 0; i < modules_.size(); ++i) step(*modules_[i]);
}

bool World::captureScreen(const std::string& pngFile) {
  if (!capture_) {
    Log::error("screenshot: nothing can draw the frame to " + pngFile);
    return false;
  }
  return capture_(pngFile);
}

void World::post(std::function<void()> work) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(work));
}

// ---------------------------------------------------------------- the frame

void World::dispatchFocus(bool gained) {
  forEachModule([&](Module& m) { m.focusChanged(*this, gained); });
  auto list = focusList_;
  for (Handle h : list)
    if (Component* c = component(h); c && c->live_) c->onFocus(gained);
}

void World::runGuiPass() {
  debugGui_.begin(input_);
  auto list = guiList_;
  for (Handle h : list)
    if (Component* c = component(h); c && c->live_) c->onGui();
}

void World::runStarts() {
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (Handle h : pending) {
    Component* c = component(h);
    if (!c || c->started_ || !c->live_) continue;
    c->started_ = true;
    c->start();
    if (c->live_ && !c->removed_) addToUpdateList(*c);
  }
}

void World::runUpdates() {
  // Components enabled during this loop wait for the next frame.
  // The list does not grow while this runs (see addToUpdateList), so its
  // storage stays put; a hook may still null out an entry.
  updating_ = true;
  Component* const* list = updateList_.data();
  const std::size_t n = updateList_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = list[i]) c->update();
  updating_ = false;
  for (Component* c : updateJoiners_) {
    c->updateIndex_ = static_cast<std::int32_t>(updateList_.size());
    updateList_.push_back(c);
  }
  updateJoiners_.clear();
}

void World::frame(float realDelta) {
  time_.advance(realDelta);
  clock_.advance(time_.unscaledDeltaTime);

  // 1
  forEachModule([&](Module& m) { m.platformEvents(*this); });
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(postMutex_);
    work.swap(posted_);
  }
  for (auto& w : work) w();
  // 2
  auto focus = input_.focusChanges;
  for (bool gained : focus) dispatchFocus(gained);
  // 3
  forEachModule([&](Module& m) { m.uiEvents(*this); });
  runGuiPass();
  // 4
  runStarts();
  // 5
  if (time_.timeScale > 0) {
    physicsAccumulator_ += time_.deltaTime;
    // The tolerance keeps float drift from skipping a step at a whole multiple.
    while (physicsAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
      physicsAccumulator_ -= Time::fixedDeltaTime;
      forEachModule([&](Module& m) { m.fixedStep(*this, Time::fixedDeltaTime); });
    }
  }
  // 6
  runUpdates();
  // 7
  scheduler_.run(*this);
  // 8
  forEachModule([&](Module& m) { m.lateUpdate(*this); });
  // 9
  forEachModule([&](Module& m) { m.render(*this); });
  // 10
  processRemovals();
  sweepComponents();
  graveyard_.clear();
  if (updateListHoles_) {
    std::size_t out = 0;
    for (Component* c : updateList_)
      if (c) {
        c->updateIndex_ = static_cast<std::int32_t>(out);
        updateList_[out++] = c;
      }
    updateList_.resize(out);
    updateListHoles_ = false;
  }
  std::erase_if(focusList_, [&](Handle h) { return component(h) == nullptr; });
  std::erase_if(guiList_, [&](Handle h) { return component(h) == nullptr; });
  forEachModule([&](Module& m) { m.endFrame(*this); });
  // The UI and the services take the clicks they know; what is left names nothing.
  for (const auto& path : input_.scriptClicks) Log::error("click: no button at '" + path + "'");
  input_.endFrame();
  if (pendingScene_ >= 0) loadSceneNow(pendingScene_);
}

void World::shutdown() {
  forEachModule([&](Module& m) { m.shutdown(*this); });
}

}  // namespace tb
