#pragma once
// A scene object: name, tag, physics layer, active flag, transform and the
// components it owns. Objects are created and removed only through World.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RememberedCast.h"
#include "engine/core/Transform.h"

namespace tb {

class World;
struct TypeInfo;

// dynamic_cast<T*> of a component (or null), remembered per complete type.
template <class T>
T* componentCast(Component* c) {
  return rememberedCast<T>(c);
}

class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  // Physics layer 0..31; physics picks a change up at its next step.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Handle handle() const { return handle_; }
  World& world() const { return world_; }
  bool isTemplate() const { return template_; }
  bool isRemoved() const { return removed_; }
  bool survivesSceneLoad() const { return survives_; }

  GameObject* parent() const { return transform_.parent_; }
  std::size_t childCount() const { return transform_.children_.size(); }
  GameObject* child(std::size_t index) const {  // null when out of range
    return index < transform_.children_.size() ? transform_.children_[index] : nullptr;
  }
  // Names from the root joined by '/'.
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* addComponent(const TypeInfo& type);
  template <class T>
  T* addComponent();
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // getComponent<T>() for each of the types Ts at once, in one pass over the
  // list that sorts each component by its type only once.
  template <class... Ts>
  std::tuple<Ts*...> firstComponents() const {
    static_assert(sizeof...(Ts) <= 32);
    // Which of Ts a complete type is, by the type_info address (as componentCast).
    struct Entry {
      const std::type_info* type = nullptr;
      std::uint32_t kinds = 0;
    };
    thread_local std::array<Entry, 64> seen{};
    std::tuple<Ts*...> out{};
    for (const auto& c : components_) {
      if (c->removed_) continue;
      const Component& component = *c;  // typeid of a plain reference: no side effect to warn of
      const std::type_info* type = &typeid(component);
      Entry& e = seen[(reinterpret_cast<std::uintptr_t>(type) >> 4) % seen.size()];
      if (e.type != type) {
        std::uint32_t kinds = 0, bit = 1;
        ((kinds |= (dynamic_cast<Ts*>(c.get()) ? bit : 0u), bit <<= 1), ...);
        e = {type, kinds};
      }
      std::uint32_t bit = 1;
      (((e.kinds & bit) && !std::get<Ts*>(out) ? void(std::get<Ts*>(out) = static_cast<Ts*>(c.get())) : void(),
        bit <<= 1),
       ...);
    }
    return out;
  }
  // This object first, then its descendants in order; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : transform_.children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  std::uint64_t layerStamp() const { return layerStamp_; }

 private:
  friend class World;
  friend class Transform;
  World& world_;
  Handle handle_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool staged_ = true;  // built but not yet part of the scene (loading, copying, templates)
  bool template_ = false;
  bool removed_ = false;
  bool survives_ = false;
  std::uint64_t layerStamp_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

// A component's and a transform's way to their objects, here where the object
// is complete: they are called everywhere, and a call costs more than the load.
inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }
inline Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

}  // namespace tb
