#pragma once
// References to objects and components that survive frames: a handle that
// reads empty once its target is removed. In scene data an object reference
// is an object path ("Canvas/Panel"), {"template": "Name"} or null; a
// component reference is the path of the object that carries it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Handle.h"

namespace tb {

class Component;
class GameObject;

GameObject* resolveObject(Handle h);
Component* resolveComponent(Handle h);

namespace detail {
// Grows whenever what some handle resolves to may change: a slot allocated or
// released, an object or component marked removed, the current world made or
// gone. Everything else leaves every answer as it was, so a reference keeps
// its last one with the count it was found under (main thread only, as the
// world itself).
inline std::uint64_t resolveEpoch = 1;
inline void handlesChanged() { ++resolveEpoch; }
}  // namespace detail

// What both kinds of reference are: a handle, resolved through the current
// world when something may have changed the answer since the last use (see
// detail::resolveEpoch). `Self` names the target's lookup (Self::resolve).
template <class Self, class Target>
class HandleRef {
 public:
  Target* get() const {
    if (seenAt_ != detail::resolveEpoch) {
      seen_ = Self::resolve(handle_);
      seenAt_ = detail::resolveEpoch;
    }
    return seen_;
  }
  Target* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return handle_.isSet(); }
  // Set, and its target is gone.
  bool isDestroyed() const { return handle_.isSet() && get() == nullptr; }
  Handle handle() const { return handle_; }
  // For a component reference the caller guarantees that h names the right
  // type (the loader checks it).
  void setHandle(Handle h) {
    handle_ = h;
    seenAt_ = 0;
  }
  void reset() { setHandle({}); }
  friend bool operator==(const Self& a, const Self& b) { return a.handle_ == b.handle_; }

 protected:
  HandleRef() = default;
  explicit HandleRef(Handle h) : handle_(h) {}

 private:
  Handle handle_;
  mutable Target* seen_ = nullptr;
  mutable std::uint64_t seenAt_ = 0;  // 0: never resolved (the count starts at 1)
};

class ObjectRef : public HandleRef<ObjectRef, GameObject> {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);  // NOLINT: a pointer converts to a reference
  ObjectRef(std::nullptr_t) {}

  static GameObject* resolve(Handle h) { return resolveObject(h); }
};

// True when the reference is set and the object it names has been removed.
inline bool IsDestroyed(const ObjectRef& ref) { return ref.isDestroyed(); }

template <class T>
class Ref : public HandleRef<Ref<T>, T> {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT
  Ref(std::nullptr_t) {}

  static T* resolve(Handle h) { return static_cast<T*>(resolveComponent(h)); }
};

}  // namespace tb

#include "engine/core/Component.h"

namespace tb {
template <class T>
Ref<T>::Ref(T* component) : HandleRef<Ref<T>, T>(component ? component->handle() : Handle{}) {}
}  // namespace tb
