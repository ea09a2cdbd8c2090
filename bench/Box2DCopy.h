#pragma once
// The bare baselines of the scene benchmarks: a Box2D world copied as it
// stands from the engine's, stepped on its own.

#include <box2d/box2d.h>

#include <memory>

namespace tb::bench {

// Bodies with their poses, speeds and sleep state, fixtures with their shapes
// and filters, revolute joints with their motors.
std::unique_ptr<b2World> cloneWorld(b2World& from);

}  // namespace tb::bench
