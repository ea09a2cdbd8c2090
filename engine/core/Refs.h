#pragma once
// References to objects and components that survive frames: a handle that
// reads empty once its target is removed. In scene data an object reference
// is an object path ("Canvas/Panel"), {"template": "Name"} or null; a
// component reference is the path of the object that carries it.

#include <string>

#include "engine/core/Handle.h"

namespace tb {

class Component;
class GameObject;

GameObject* resolveObject(Handle h);
Component* resolveComponent(Handle h);

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const GameObject* object);  // NOLINT: a pointer converts to a reference
  ObjectRef(std::nullptr_t) {}

  GameObject* get() const { return resolveObject(handle_); }
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return handle_.isSet(); }
  // Set, and its object is gone.
  bool isDestroyed() const { return handle_.isSet() && get() == nullptr; }
  Handle handle() const { return handle_; }
  void setHandle(Handle h) { handle_ = h; }
  void reset() { handle_ = {}; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.handle_ == b.handle_; }

 private:
  Handle handle_;
};

// True when the reference is set and the object it names has been removed.
inline bool IsDestroyed(const ObjectRef& ref) { return ref.isDestroyed(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT
  Ref(std::nullptr_t) {}

  T* get() const { return static_cast<T*>(resolveComponent(handle_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isSet() const { return handle_.isSet(); }
  bool isDestroyed() const { return handle_.isSet() && get() == nullptr; }
  Handle handle() const { return handle_; }
  // The caller guarantees that h names a T (the loader checks it).
  void setHandle(Handle h) { handle_ = h; }
  void reset() { handle_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

 private:
  Handle handle_;
};

}  // namespace tb

#include "engine/core/Component.h"

namespace tb {
template <class T>
Ref<T>::Ref(T* component) : handle_(component ? component->handle() : Handle{}) {}
}  // namespace tb
