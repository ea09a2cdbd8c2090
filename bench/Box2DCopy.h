#pragma once
// The bare baselines of the scene benchmarks: a Box2D world copied as it
// stands from the engine's, stepped on its own.

#include <box2d/box2d.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/physics/PhysicsSettings.h"

namespace tb {
class PhysicsModule;
}

namespace tb::bench {

// Bodies with their poses, speeds and sleep state, fixtures with their shapes
// and filters, revolute joints with their motors. `filterOf`, when given,
// sets each fixture's filter in the copy (the engine decides which layers
// meet in a contact filter of its own, which the copy does not have).
std::unique_ptr<b2World> cloneWorld(b2World& from, const std::function<b2Filter(b2Fixture&)>& filterOf = {});

// The filter of a copy's fixture that meets the layers the engine's contact
// filter lets meet, by Box2D's own bits: one category bit for each layer in
// use. note() takes in the layers of the world's fixtures as they are now;
// call it before each copy.
class LayerFilter {
 public:
  explicit LayerFilter(PhysicsModule& physics);
  void note();
  b2Filter operator()(b2Fixture& f) const;

 private:
  PhysicsModule& physics_;
  std::array<int, PhysicsSettings::kLayers> bitOf_;
  int bitsUsed_ = 0;
};

}  // namespace tb::bench
