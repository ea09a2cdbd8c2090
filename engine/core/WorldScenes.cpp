// Scene loads by build index.

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"

namespace tb {

bool World::loadScene(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= buildList_.size()) {
    Log::error("Scene with build index " + std::to_string(index) +
               " couldn't be loaded because it has not been added to the build list");
    return false;
  }
  // Only notes the request, so true means accepted, not loaded; a later call replaces the index.
  pendingScene_ = index;
  return true;
}

bool World::Internals::loadSceneNow(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= w_.buildList_.size()) {
    w_.loadScene(index);  // logs
    return false;
  }
  // Cleared before any hook runs, so a loadScene call made during this load stays pending.
  w_.pendingScene_ = -1;
  forEachModule([&](Module& m) { m.sceneUnloading(w_); });
  // A copy, because teardown runs hooks that may change roots_.
  auto roots = w_.roots_;
  for (GameObject* r : roots)
    if (!r->removed_ && !r->survives_) teardown(*r);
  processRemovals();
  sweepComponents();
  w_.graveyard_.clear();
  w_.time_.sceneLoadTime = w_.time_.time;
  w_.sceneIndex_ = index;
  // Without a builder the load counts as successful.
  bool ok = w_.sceneBuilder_ ? w_.sceneBuilder_(w_, index) : true;
  forEachModule([&](Module& m) { m.sceneLoaded(w_); });
  return ok;
}

}  // namespace tb
