#pragma once
// A test component for animators: fields a track can write, operations an
// event can call, and a fixture that builds animated objects over a
// controller written into a temporary data root.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/TestWorld.h"

namespace tb::test {

class AnimProbe : public Component {
 public:
  Vec4 tint{1, 1, 1, 1};
  float alpha = 1;
  bool lit = false;
  double weight = 0;
  Vec2 offset{0, 0};
  Vec3 drift{0, 0, 0};
  int level = 0;      // animated through the Value path: no direct setter
  std::string label;  // not animatable: a text
  int coins = 0;
  int added = 0;

  void Coins() { ++coins; }
  void Add(int n) { added += n; }
  void Deactive() { gameObject().setActive(false); }
};

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture();
  // Writes assets/animations/NAME.json.
  void controller(const std::string& name, const std::string& json);
  // An object "Obj" with an AnimProbe and an Animator over animations/c.json
  // (written from `json`), plus `extra` (more keys of the object definition).
  GameObject& animated(const std::string& json, const std::string& extra = "");
  Animator& animator(GameObject& o) { return *o.getComponent<Animator>(); }
  AnimProbe& probe(GameObject& o) { return *o.getComponent<AnimProbe>(); }

  TempDir dir;
  std::unique_ptr<TestWorld> tw;
};

}  // namespace tb::test
