#pragma once
// A callback that runs only while the component that made it is alive; once
// the component is removed (a scene load, destroy) a call does nothing. Made
// by Component::guard. Hand one to anything that keeps a callback and may call
// it after the component is gone: ad load, close, failed-to-open and reward
// handlers, the Android bridge's runnables, World::post, listeners on buttons
// that outlive the component. Call it on the main thread (every engine
// callback arrives there).

#include <functional>
#include <utility>

#include "engine/core/Handle.h"

namespace tb {

class Component;
Component* resolveComponent(Handle h);

template <class F>
class Guarded {
 public:
  Guarded(Handle owner, F fn) : owner_(owner), fn_(std::move(fn)) {}

  template <class... A>
  void operator()(A&&... args) {
    if (resolveComponent(owner_)) std::invoke(fn_, std::forward<A>(args)...);
  }
  template <class... A>
  void operator()(A&&... args) const {
    if (resolveComponent(owner_)) std::invoke(fn_, std::forward<A>(args)...);
  }

 private:
  Handle owner_;
  F fn_;
};

}  // namespace tb
