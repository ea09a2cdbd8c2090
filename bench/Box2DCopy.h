#pragma once
// The bare baselines of the scene benchmarks: a Box2D world copied as it
// stands from the engine's, stepped on its own.

#include <box2d/box2d.h>

#include <functional>
#include <memory>

namespace tb::bench {

// Bodies with their poses, speeds and sleep state, fixtures with their shapes
// and filters, revolute joints with their motors. `filterOf`, when given,
// sets each fixture's filter in the copy (the engine decides which layers
// meet in a contact filter of its own, which the copy does not have).
std::unique_ptr<b2World> cloneWorld(b2World& from, const std::function<b2Filter(b2Fixture&)>& filterOf = {});

}  // namespace tb::bench
