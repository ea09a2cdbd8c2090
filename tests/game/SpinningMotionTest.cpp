/*
 * Checks three components that turn objects: one by a fixed angle per frame, one by time after a
 * wait counted in frames, and one by giving a hinge motor random speeds. The first two are read
 * from the transform after an exact number of frames, so frame counts and lengths are part of each
 * expectation. The third is read from the hinge's motor, both by calling its reroll directly and
 * by letting its own schedule run, with one look at the physics body to see that it follows.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsModule.h"
#include "game/motion/RandomRotation.h"
#include "game/motion/Rotate.h"
#include "game/motion/RotateObj.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// The angle reads upwards from 0, so a small turn the other way shows as just under 360, not as a
// negative number.
float zOf(const GameObject& o) { return o.transform().eulerAngles().z; }

// At 2 degrees a frame, 30 frames give 60 degrees and the next 15 give 30 more, although both runs
// last half a second. The second object doesn't set rotate and has to keep its 5 degrees.
TEST(Spinning, RotateTurnsPerFrameSoItsSpeedFollowsTheFrameRate) {
  TestWorld tw;
  GameObject& fast = tw.build(R"({"name": "A", "components": [{"type": "Rotate", "rotate": true, "angle": 2}]})");
  GameObject& still = tw.build(R"({"name": "B", "rotation": 5, "components": [{"type": "Rotate", "angle": 2}]})");
  tw.frames(30, 1.0f / 60);
  EXPECT_NEAR(zOf(fast), 60, 1e-3f) << "half a second at 60 frames per second";
  tw.frames(15, 1.0f / 30);
  EXPECT_NEAR(zOf(fast), 90, 1e-3f) << "half a second at 30: only 30 degrees more";
  EXPECT_NEAR(zOf(still), 5, 1e-4f);
}

// A step is 40 * dt, about 0.667 degrees. The first step drops the scene's 30 degrees: late reads
// 0.667 on frame 60, not 30.667, and early, turning the other way, reads 359.333 on frame 1. After
// 60 more frames late has made 61 steps, about 40.67 degrees.
TEST(Spinning, RotateObjWaitsForItsFrameThenSnapsAndTurns) {
  TestWorld tw;
  constexpr float dt = 1.0f / 60;
  GameObject& late =
      tw.build(R"({"name": "L", "rotation": 30, "components": [{"type": "RotateObj", "MaxCount": 60}]})");
  GameObject& early = tw.build(
      R"({"name": "E", "rotation": 30, "components": [{"type": "RotateObj", "MaxCount": 0, "IsOposite": true}]})");
  tw.frames(1, dt);
  EXPECT_NEAR(zOf(early), 360 - 40 * dt, 1e-3f) << "turns from the first frame";
  tw.frames(58, dt);
  EXPECT_NEAR(zOf(late), 30, 1e-4f) << "59 frames leave the scene rotation alone";
  tw.frames(1, dt);
  EXPECT_NEAR(zOf(late), 40 * dt, 1e-4f) << "frame 60 replaces it";
  tw.frames(60, dt);
  EXPECT_NEAR(zOf(late), 40 * dt * 61, 1e-2f) << "then 40 degrees per second";
}

// The counter reaches 100002 on that frame, steps by 40 * 0.01 = 0.4 degrees and goes back to
// 99999. Three more frames bring it to 100002 again, hence no change after two and 0.8 after the
// third.
TEST(Spinning, RotateObjBeyondTheSentinelStepsEveryFewFrames) {
  TestWorld tw;
  GameObject& o = tw.build(R"({"name": "O", "components": [{"type": "RotateObj", "MaxCount": 100002}]})");
  tw.frames(100001, 0.01f);
  EXPECT_NEAR(zOf(o), 0, 1e-6f);
  tw.frames(1, 0.01f);
  EXPECT_NEAR(zOf(o), 0.4f, 1e-4f) << "the first step on frame 100002";
  tw.frames(2, 0.01f);
  EXPECT_NEAR(zOf(o), 0.4f, 1e-4f) << "the counter restarts at 99999";
  tw.frames(1, 0.01f);
  EXPECT_NEAR(zOf(o), 0.8f, 1e-4f) << "one step every 3 frames";
}

// The motor speed starts at 0, so any other speed comes from RandomRotation, and 777 is a torque
// that is easy to recognise if it gets lost. The children use two different joint types and name
// no connected body.
const char* clusterJson = R"({"name": "Cluster", "components": [
  {"type": "Rigidbody2D", "mass": 10}, {"type": "CircleCollider2D", "radius": 0.3},
  {"type": "HingeJoint2D", "useMotor": true, "motor": {"motorSpeed": 0, "maxMotorTorque": 777}},
  {"type": "RandomRotation", "RotSpeed": [200, -200]}],
  "children": [
    {"name": "F0", "position": [1, 0], "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}]},
    {"name": "F1", "position": [-1, 0], "components": [{"type": "Rigidbody2D"}, {"type": "FixedJoint2D"}]}]})";

// No frame is run here: building the cluster alone has to connect the children, set the first
// speed and schedule the next reroll.
TEST(Spinning, RandomRotationHangsItsChildrenAndKeepsTheMotorsSettings) {
  TestWorld tw;
  GameObject& cluster = tw.build(clusterJson);
  auto* body = cluster.getComponent<Rigidbody2D>();
  for (std::size_t i = 0; i < cluster.childCount(); ++i)
    EXPECT_EQ(cluster.child(i)->getComponent<Joint2D>()->connectedBody.get(), body);
  auto* hinge = cluster.getComponent<HingeJoint2D>();
  auto* spin = cluster.getComponent<RandomRotation>();
  EXPECT_TRUE(spin->isInvoking("RanAng"));
  const float first = hinge->motor.motorSpeed;
  EXPECT_TRUE(first > 100 || first < -100);
  EXPECT_EQ(hinge->motor.maxMotorTorque, 777.0f);
  EXPECT_TRUE(hinge->useMotor);
  hinge->useMotor = false;  // the scene's switch stays as it is
  spin->RanAng();
  EXPECT_FALSE(hinge->useMotor);
  EXPECT_EQ(hinge->motor.maxMotorTorque, 777.0f);
  EXPECT_EQ(spin->mot.maxMotorTorque, 777.0f);
}

// The fallback for a speed too close to zero is one of the two RotSpeed entries, 200 or -200. The
// last two checks need the exact ends of the range to turn up, so far fewer rolls could miss them.
TEST(Spinning, RandomRotationSpeedIsNeverWithinAHundred) {
  TestWorld tw;
  GameObject& cluster = tw.build(clusterJson);
  auto* hinge = cluster.getComponent<HingeJoint2D>();
  auto* spin = cluster.getComponent<RandomRotation>();
  std::set<float> fallbacks;
  float lowest = 0, highest = 0;
  for (int i = 0; i < 4000; ++i) {
    spin->RanAng();
    const float s = hinge->motor.motorSpeed;
    EXPECT_TRUE(s > 100 || s < -100) << s;
    if (s == 200 || s == -200) fallbacks.insert(s);
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  EXPECT_EQ(fallbacks.size(), 2u) << "both fallback speeds occur";
  EXPECT_EQ(highest, 300.0f) << "the first bound is included";
  EXPECT_EQ(lowest, -299.0f) << "the second is not";
}

TEST(Spinning, RandomRotationRerollsEveryTwoToSevenSecondsAndTheHingeFollows) {
  TestWorld tw;
  GameObject& cluster = tw.build(clusterJson);
  auto* hinge = cluster.getComponent<HingeJoint2D>();
  std::vector<double> changes;
  float speed = hinge->motor.motorSpeed;
  for (int frame = 0; frame < 3000; ++frame) {  // 60 s
    tw.frames(1, 0.02f);
    if (hinge->motor.motorSpeed != speed) {
      speed = hinge->motor.motorSpeed;
      changes.push_back(tw.world().time().time);
    }
    // By now 21 frames, or 0.42 s, have passed: time for the motor to bring the body up to speed,
    // yet well below the 2.2 s minimum between rerolls.
    if (frame == 20) {  // the physics turns the cluster at the motor's speed
      EXPECT_NEAR(cluster.getComponent<Rigidbody2D>()->angularVelocity(), speed, 1.0f);
    }
  }
  // Even at the longest gap of 7.2 s, 60 s leave room for eight rerolls.
  ASSERT_GE(changes.size(), 8u);
  for (std::size_t i = 1; i < changes.size(); ++i) {
    // A change is only noticed at the end of a frame, so each gap may be off by one frame of 0.02
    // s, plus a little for rounding.
    EXPECT_GE(changes[i] - changes[i - 1], 2.2 - 0.021);
    EXPECT_LE(changes[i] - changes[i - 1], 7.2 + 0.021);
  }
}

}  // namespace
}  // namespace tb::test
