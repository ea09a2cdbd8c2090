/*
 * Steps hinge, fixed and distance joints through a physics world and compares the resulting speeds
 * and places with ones worked out by hand. Bodies come from JSON through PhysicsFixture; the tests
 * then change motors, drag or connections in code and step again before reading the result. The
 * fixture has no gravity unless given some, so in the first two tests the motors and joints do the
 * moving. One step is 0.02 s, which makes steps(50) one second.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::test {
namespace {

TEST(Joints, HingeMotorTurnsAtItsSpeedWithinItsTorque) {
  PhysicsFixture f;
  const char* json = R"({"name": "Wheel", "components": [{"type": "Rigidbody2D", "angularDrag": 0, "mass": 5},
    {"type": "BoxCollider2D"}, {"type": "HingeJoint2D", "useMotor": true,
     "motor": {"motorSpeed": 90, "maxMotorTorque": 10000}}]})";
  GameObject& wheel = f.build(json);
  GameObject& weak = f.build(json);
  // Both wheels come from the same JSON and start at the same place, so this one is moved aside
  // before the first step to keep them from touching.
  weak.transform().setPosition({5, 0, 0});
  weak.getComponent<HingeJoint2D>()->motor.maxMotorTorque = 0.05f;
  auto* rb = wheel.getComponent<Rigidbody2D>();
  f.steps(50);
  EXPECT_NEAR(rb->angularVelocity(), 90, 0.5f);
  // 90 degrees a second for one second; a single step at that speed is 1.8 degrees, so the
  // tolerance allows for a slow first step.
  EXPECT_NEAR(wheel.transform().eulerAngles().z, 90, 3);
  EXPECT_NEAR(wheel.getComponent<HingeJoint2D>()->jointSpeed(), 90, 0.5f);
  EXPECT_NEAR(rb->position().x, 0, 1e-3f) << "held at its anchor";
  EXPECT_LT(weak.getComponent<Rigidbody2D>()->angularVelocity(), 30) << "too little torque to reach the speed";

  auto* hinge = wheel.getComponent<HingeJoint2D>();
  hinge->motor.motorSpeed = -45;
  f.steps(1);
  EXPECT_NEAR(rb->angularVelocity(), -45, 0.5f) << "a new speed applies at the next step";
  hinge->useMotor = false;
  // The JSON sets the drag to 0, so without this line the wheel would have nothing to slow it once
  // the motor is off.
  rb->angularDrag = 1;
  f.steps(50);
  EXPECT_GT(rb->angularVelocity(), -40) << "motor off: the wheel slows under its drag";
}

TEST(Joints, ChildrenHungOnATurningBodyFollowIt) {
  PhysicsFixture f;
  // The three children hang on the cluster in different ways: Fruit names its connected body in
  // the JSON, Stone gets its own set in code below, and Leaf has no body, so its collider belongs
  // to the cluster's.
  GameObject& cluster = f.build(R"({"name": "Cluster", "components": [
    {"type": "Rigidbody2D", "mass": 10}, {"type": "CircleCollider2D", "radius": 0.3},
    {"type": "HingeJoint2D", "useMotor": true, "motor": {"motorSpeed": 90, "maxMotorTorque": 100000}}],
    "children": [
      {"name": "Fruit", "position": [1, 0], "components": [{"type": "Rigidbody2D"},
        {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true},
        {"type": "HingeJoint2D", "connectedBody": "Cluster"}]},
      {"name": "Stone", "position": [0, -1], "components": [{"type": "Rigidbody2D"},
        {"type": "CircleCollider2D", "radius": 0.2}, {"type": "FixedJoint2D"}]},
      {"name": "Leaf", "position": [0, 1], "components": [{"type": "CircleCollider2D", "radius": 0.1}]}]})");
  GameObject& fruit = *cluster.child(0);
  GameObject& stone = *cluster.child(1);
  GameObject& leaf = *cluster.child(2);
  // Hung by code, as a spinning cluster does with its children.
  stone.getComponent<FixedJoint2D>()->setConnectedBody(cluster.getComponent<Rigidbody2D>());
  f.steps(50);
  const float turned = cluster.transform().eulerAngles().z;
  EXPECT_NEAR(turned, 90, 4);
  // The expected places use the measured angle, so a motor that lags by a few degrees is not
  // blamed on the joints. At exactly 90 degrees, (1, 0) would go to (0, 1) and (0, -1) to (1, 0).
  const float a = glm::radians(turned);
  auto expectAt = [&](GameObject& o, Vec2 local) {
    Vec2 expected{local.x * std::cos(a) - local.y * std::sin(a), local.x * std::sin(a) + local.y * std::cos(a)};
    EXPECT_NEAR(o.transform().position().x, expected.x, 0.03f) << o.name();
    EXPECT_NEAR(o.transform().position().y, expected.y, 0.03f) << o.name();
  };
  expectAt(fruit, {1, 0});
  expectAt(stone, {0, -1});
  expectAt(leaf, {0, 1});
  EXPECT_EQ(leaf.getComponent<CircleCollider2D>()->attachedRigidbody(), cluster.getComponent<Rigidbody2D>());
  EXPECT_TRUE(fruit.getComponent<HingeJoint2D>()->isBuilt());
}

TEST(Joints, RemovedConnectedBodyLeavesTheJointInactive) {
  PhysicsFixture f({0, -9.81f});
  GameObject& anchor =
      f.build(R"({"name": "Anchor", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]})");
  GameObject& bob = f.build(R"({"name": "Bob", "position": [2, 0], "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.1},
    {"type": "DistanceJoint2D"}]})");
  auto* rope = bob.getComponent<DistanceJoint2D>();
  rope->setConnectedBody(anchor.getComponent<Rigidbody2D>());
  f.steps(50);
  // The JSON gives the joint no length: the 2 units are the gap between the bodies at the start.
  EXPECT_NEAR(glm::length(Vec2(bob.transform().position())), 2, 0.02f) << "swings at its distance";
  // A bob that never moved would also be 2 units away, so it must have swung down too.
  EXPECT_LT(bob.transform().position().y, -0.5f);
  f.tw.world().destroyNow(anchor);
  f.steps(5);
  EXPECT_FALSE(rope->isBuilt());
  const Vec2 v = bob.getComponent<Rigidbody2D>()->velocity();
  f.steps(10);
  // Ten steps are 0.2 s, so free fall takes 1.962 off the vertical speed; a joint still pulling
  // would change the sideways speed as well.
  EXPECT_NEAR(bob.getComponent<Rigidbody2D>()->velocity().y, v.y - 9.81f * 0.2f, 1e-3f) << "free fall";
  EXPECT_NEAR(bob.getComponent<Rigidbody2D>()->velocity().x, v.x, 1e-3f);
  // Null anchors the joint in the world, which differs from losing the connected body: that left
  // the joint unbuilt.
  rope->setConnectedBody(nullptr);
  f.steps(1);
  EXPECT_TRUE(rope->isBuilt()) << "anchored in the world";
}

}  // namespace
}  // namespace tb::test
