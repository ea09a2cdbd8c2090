// Copies of a template or a live object: reflected fields copied, references
// inside the copied tree remapped onto the copies.

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb {

GameObject* World::Internals::copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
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
  // The copy's lists take their final size at once, not by doubling.
  o.components_.reserve(src.components_.size());
  o.transform_.children_.reserve(src.transform_.children_.size());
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
  pairs.reserve(16);  // one allocation for most copies
  Internals in(*this);
  GameObject* copy = in.copyTree(original, nullptr, remap, pairs);
  for (auto& [from, to] : pairs)
    for (const auto& f : to->type_->fields)
      if (f.remap) f.remap(*to, remap);
  if (parent) {
    copy->transform_.setParentLink(parent);
    parent->transform_.children_.push_back(copy);
  }
  copy->transform_.setPosition(position);
  copy->transform_.setRotation(Quat(1, 0, 0, 0));
  in.activateStaged({copy});
  return copy->removed_ ? nullptr : copy;
}

GameObject* World::instantiate(const ObjectRef& original, Vec3 position, GameObject* parent) {
  if (GameObject* o = original.get()) return instantiate(*o, position, parent);
  Log::error(std::string("instantiate: ") + (original.isSet() ? "destroyed" : "empty") +
             " template reference; no copy made");
  return nullptr;
}

}  // namespace tb
