/*
 * Scene object code that keeps the layer and path itself and hands activation and component
 * creation to the world's internals.
 */
#include "engine/core/GameObject.h"

#include "engine/core/WorldInternals.h"

namespace tb {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
  // Out-of-range and unchanged values return early, so layerStamp_ grows only when the layer
  // really changes.
  if (layer < 0 || layer > 31 || layer == layer_) return;
  layer_ = layer;
  ++layerStamp_;
}

void GameObject::setActive(bool active) { internals(world_).setActive(*this, active); }

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
  return p;
}

Component* GameObject::addComponent(const TypeInfo& type) { return &internals(world_).addComponent(*this, type); }

}  // namespace tb
