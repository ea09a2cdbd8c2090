#pragma once
// A test world with the physics module in place and chosen gravity.

#include <string>

#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/TestWorld.h"

namespace tb::test {

struct PhysicsFixture {
  explicit PhysicsFixture(Vec2 gravity = {0, 0}) {
    PhysicsSettings s;
    s.gravity = gravity;
    physics().setSettings(s);
  }
  PhysicsModule& physics() { return tw.world().module<PhysicsModule>(); }
  GameObject& build(const std::string& json, GameObject* parent = nullptr) { return tw.build(json, parent); }
  // Frames of 0.02 s: one physics step each.
  void steps(int n) { tw.frames(n, 0.02f); }

  TestWorld tw;
};

}  // namespace tb::test
