/*
 * Drives the sine, cosine and tangent motion components through whole frames and compares local
 * transforms with the same formula worked out from scene time. The rule under test is the start
 * value plus a wave of scene time: the start is captured once, and the phase does not depend on
 * when a component arrived or was switched on. Position checks compare floats exactly, so the
 * expected formula must keep the components' order of operations; rotations get a small tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/motion/TrignometricMovement.h"
#include "game/motion/TrignometricRotation.h"
#include "game/motion/TrignometricScale.h"
#include "game/motion/TrignometricTanMovement.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

constexpr float dt = 1.0f / 60.0f;

float sceneTime(TestWorld& tw) { return tw.world().time().timeSinceLevelLoad(); }

TEST(Oscillation, LateStartJumpsToThePhaseOfSceneTime) {
  TestWorld tw;
  tw.frames(90);  // the component arrives 1.5 s into the scene
  GameObject& o = tw.build(R"({"name": "K", "position": [1, 2, 0],
    "components": [{"type": "TrignometricMovement", "Distance": [0, 0.5, 0], "MovementFrequency": [0, 3, 0]}]})");
  tw.frames(1);
  // After 91 frames t is about 1.517, so y is at once about 2 + sin(4.55) × 0.5 = 1.51.
  float t = sceneTime(tw);
  EXPECT_EQ(o.transform().localPosition().y, 2.0f + std::sin(t * 3.0f) * 0.5f);
  EXPECT_EQ(o.transform().localPosition().x, 1.0f);
  EXPECT_GT(std::abs(o.transform().localPosition().y - 2.0f), 0.1f);  // a visible jump, not a smooth start
}

TEST(Oscillation, SwitchedOffFreezesAndResumesAtTheCurrentPhase) {
  TestWorld tw;
  GameObject& o = tw.build(R"({"name": "K",
    "components": [{"type": "TrignometricMovement", "Distance": [1, 0, 0], "MovementFrequency": [2, 0, 0]}]})");
  auto* m = o.getComponent<TrignometricMovement>();
  tw.frames(10);
  m->setEnabled(false);
  Vec3 frozen = o.transform().localPosition();
  tw.frames(40);
  EXPECT_EQ(o.transform().localPosition(), frozen);
  m->setEnabled(true);
  tw.frames(1);
  // Scene time ran on while the component was off: 51 frames give sin(1.7), about 0.99. Capturing
  // the start again would have added the frozen 0.33 to that.
  EXPECT_EQ(o.transform().localPosition().x, std::sin(sceneTime(tw) * 2.0f) * 1.0f);  // start value not captured again
}

TEST(Oscillation, CircularUsesCosineOnYAndZeroFrequencyHoldsTheOffset) {
  TestWorld tw;
  GameObject& c = tw.build(R"({"name": "C", "position": [0, 1, 0],
    "components": [{"type": "TrignometricMovement", "Distance": [2, 2, 0], "MovementFrequency": [1, 0, 0], "circular": true}]})");
  tw.frames(17);
  float t = sceneTime(tw);
  EXPECT_EQ(c.transform().localPosition().x, std::sin(t * 1.0f) * 2.0f);
  // With sine on this axis, a zero frequency would give 0 and leave y at 1.
  EXPECT_EQ(c.transform().localPosition().y, 3.0f);  // cos(0) × 2 on top of the start
}

TEST(Oscillation, TangentOnEveryAxisWhateverCircularSays) {
  TestWorld tw;
  GameObject& a = tw.build(R"({"name": "A",
    "components": [{"type": "TrignometricTanMovement", "Distance": [0.1, 0.2, 0.3], "MovementFrequency": [1, 2, 3], "circular": true}]})");
  GameObject& b = tw.build(R"({"name": "B",
    "components": [{"type": "TrignometricTanMovement", "Distance": [0.1, 0.2, 0.3], "MovementFrequency": [1, 2, 3]}]})");
  // 20 frames keep the fastest angle at about 1.0, below the pole of the tangent at 1.57.
  tw.frames(20);
  float t = sceneTime(tw);
  Vec3 p = a.transform().localPosition();
  EXPECT_EQ(p, b.transform().localPosition());
  EXPECT_EQ(p.y, std::tan(t * 2.0f) * 0.2f);
  EXPECT_EQ(p.z, std::tan(t * 3.0f) * 0.3f);
}

TEST(Oscillation, RotationWithAZeroVectorLeavesTheRotationAlone) {
  TestWorld tw;
  GameObject& zeroLimit = tw.build(R"({"name": "Z", "components": [
    {"type": "TrignometricRotation", "AngleLimit": [0, 0, 0], "RotationFrequency": [0, 0, 5]}]})");
  GameObject& zeroFreq = tw.build(R"({"name": "F", "components": [
    {"type": "TrignometricRotation", "AngleLimit": [0, 0, 30], "RotationFrequency": [0.000001, 0, 0]}]})");
  GameObject& swinging = tw.build(R"({"name": "S", "rotation": 10, "components": [
    {"type": "TrignometricRotation", "AngleLimit": [0, 0, 30], "RotationFrequency": [0, 0, 2]}]})");
  tw.frames(1);
  // Turned by hand after start-up: a component that still wrote its rotation would undo this
  // within the next 5 frames. A zero vector for either the limit or the frequency is enough to
  // stop it.
  zeroLimit.transform().setLocalEulerAngles({0, 0, 77});
  zeroFreq.transform().setLocalEulerAngles({0, 0, 33});  // a frequency within the tolerance counts as zero
  tw.frames(5);
  EXPECT_NEAR(zeroLimit.transform().localEulerAngles().z, 77, 1e-3);
  EXPECT_NEAR(zeroFreq.transform().localEulerAngles().z, 33, 1e-3);
  float expected = 10.0f + std::sin(sceneTime(tw) * 2.0f) * 30.0f;
  EXPECT_NEAR(swinging.transform().localEulerAngles().z, expected, 1e-3);
}

TEST(Oscillation, AllZeroPinsPositionAndScaleButScaleCanMirror) {
  TestWorld tw;
  GameObject& pinned = tw.build(R"({"name": "P", "position": [4, 4, 0],
    "components": [{"type": "TrignometricMovement"}, {"type": "TrignometricScale"}]})");
  GameObject& mirror = tw.build(R"({"name": "M", "scale": [0.5, 1, 1],
    "components": [{"type": "TrignometricScale", "ScaleLimit": [1, 0, 0], "ScaleFrequency": [3, 0, 0]}]})");
  tw.frames(1);
  // Unlike rotation, position and scale are written back to their start values even with zero
  // vectors, so these changes do not last.
  pinned.transform().setLocalPosition({9, 9, 0});
  pinned.transform().setLocalScale({3, 3, 3});
  bool mirrored = false;
  for (int i = 0; i < 120; ++i) {
    tw.frames(1);
    // The scale is 0.5 + sin(3t), which first drops below 0 at about 1.22 seconds. By the end it
    // is back to about 0.27, so the sign has to be watched in every frame.
    mirrored = mirrored || mirror.transform().localScale().x < 0;
  }
  EXPECT_EQ(pinned.transform().localPosition(), Vec3(4, 4, 0));
  EXPECT_EQ(pinned.transform().localScale(), Vec3(1, 1, 1));
  EXPECT_TRUE(mirrored);
}

TEST(Oscillation, SameFrequencyStaysInPhaseWhenEverStarted) {
  TestWorld tw;
  GameObject& early = tw.build(R"({"name": "E",
    "components": [{"type": "TrignometricMovement", "Distance": [1, 0, 0], "MovementFrequency": [1.7, 0, 0]}]})");
  tw.frames(37);
  GameObject& late = tw.build(R"({"name": "L",
    "components": [{"type": "TrignometricMovement", "Distance": [1, 0, 0], "MovementFrequency": [1.7, 0, 0]}]})");
  tw.frames(25);
  // Both read sin(1.7 × 62/60), about 0.98. Counted from its own start 25 frames ago, the late one
  // would be at about 0.65.
  EXPECT_EQ(early.transform().localPosition().x, late.transform().localPosition().x);
}

}  // namespace
}  // namespace tb::test
