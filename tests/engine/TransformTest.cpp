/*
 * Checks the world poses that transforms keep against poses computed afresh from the local values.
 * Each test reads poses so that they are kept, changes something at or above an object, and
 * compares again. The order of reads matters: rotation and scale are checked first while the pose
 * is stale, because reading the matrix or position makes it kept and would hide that separate
 * path.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// The world pose of `t` walked from its root, as the engine has always
// composed it: any answer the transform keeps must match this bit for bit.
struct Walked {
  glm::mat4 matrix{1.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
};
// Recurses to the root and composes downwards. The grouping matters, since float products grouped
// differently can differ in their last bits and the comparisons are exact. A root takes its local
// values as they are.
Walked walk(const Transform& t) {
  Walked w;
  if (const Transform* p = t.parent()) w = walk(*p);
  // The scale applies to a point first, then the rotation, then the translation.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  w.matrix = t.parent() ? w.matrix * local : local;
  w.rotation = t.parent() ? w.rotation * t.localRotation() : t.localRotation();
  // Scales multiply axis by axis and ignore the rotations between them: (2, 3, 1) above (0.5, 1,
  // 4) gives (1, 3, 4).
  w.scale = t.parent() ? w.scale * t.localScale() : t.localScale();
  return w;
}

void expectCurrent(const Transform& t, const std::string& what) {
  SCOPED_TRACE(what + ": " + t.gameObject().path());
  const Walked w = walk(t);
  EXPECT_EQ(t.localToWorld(), w.matrix);
  EXPECT_EQ(t.position(), Vec3(w.matrix * glm::vec4(0, 0, 0, 1)));
  EXPECT_EQ(t.rotation(), w.rotation);
  EXPECT_EQ(t.lossyScale(), w.scale);
  // The origin shows only the translation; a point away from it also brings in rotation and scale.
  EXPECT_EQ(t.transformPoint({1, 2, 0}), Vec3(w.matrix * glm::vec4(1, 2, 0, 1)));
}

// The rotation and scale of a pose not kept (nothing read it since the last
// change) are made without the matrix: the same numbers.
void expectStaleReads(const Transform& t, const std::string& what) {
  // No matrix or position is read here, as that would make the pose kept before the next stale
  // check.
  SCOPED_TRACE(what + ": " + t.gameObject().path());
  const Walked w = walk(t);
  EXPECT_EQ(t.rotation(), w.rotation);
  EXPECT_EQ(t.lossyScale(), w.scale);
}

// A world pose read once (and so kept) follows every later change above or at
// the object: writes to any ancestor's pose, and changes of any parent link on
// the way up.
struct PoseChange {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // Gets the chain root, mid, leaf and a separate root, other. It must move the leaf in the world,
  // or the test fails.
  std::function<void(World&, GameObject& root, GameObject& mid, GameObject& leaf, GameObject& other)> change;
};

class KeptWorldPose : public ::testing::TestWithParam<PoseChange> {};

TEST_P(KeptWorldPose, FollowsChangesAboveTheObject) {
  TestWorld tw;
  GameObject& root = tw.build(R"({"name": "Root", "position": [3, 1, 0], "rotation": 30, "scale": 2,
                                  "children": [{"name": "Mid", "position": [1, 0, 0], "rotation": 45,
                                                "children": [{"name": "Leaf", "position": [0, 2, 0]}]}]})");
  GameObject& other = tw.build(R"({"name": "Other", "position": [-5, 4, 0], "rotation": -60, "scale": 0.5})");
  GameObject& mid = *root.child(0);
  GameObject& leaf = *mid.child(0);
  // These reads make all three poses kept; without them there would be nothing for the change to
  // outdate.
  for (GameObject* o : {&root, &mid, &leaf}) expectCurrent(o->transform(), "before");
  const Vec3 before = leaf.transform().position();
  GetParam().change(tw.world(), root, mid, leaf, other);
  // The leaf goes first, while the poses above it are still unread since the change.
  expectStaleReads(leaf.transform(), "after, read first");
  expectStaleReads(mid.transform(), "after, read first");
  // Guards against a change that does nothing, which would let every other comparison pass.
  EXPECT_NE(leaf.transform().position(), before);
  for (GameObject* o : {&root, &mid, &leaf, &other}) expectCurrent(o->transform(), "after");
  // A second change after the first was read.
  root.transform().translate({0, -7, 0});
  // The checks before this move made the poses kept again, so a transform that noticed only its
  // first change would fail here. Where the leaf has become a root, the move must leave it in
  // place, and the fresh walk expects that too.
  for (GameObject* o : {&root, &mid, &leaf, &other}) expectCurrent(o->transform(), "after a second move");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptWorldPose,
    ::testing::Values(PoseChange{"RootMoves",
                                 [](World&, GameObject& r, GameObject&, GameObject&, GameObject&) {
                                   r.transform().setLocalPosition({9, 9, 0});
                                 }},
                      PoseChange{"RootTurns",
                                 [](World&, GameObject& r, GameObject&, GameObject&, GameObject&) {
                                   r.transform().rotate({0, 0, 20});
                                 }},
                      PoseChange{"RootScales",
                                 [](World&, GameObject& r, GameObject&, GameObject&, GameObject&) {
                                   // An uneven scale above a turned child skews the child's
                                   // matrix, so the expected scale is still the product of the
                                   // local scales and cannot be read off the matrix.
                                   r.transform().setLocalScale({3, 1, 1});
                                 }},
                      PoseChange{"MidSetsWorldPosition",
                                 [](World&, GameObject&, GameObject& m, GameObject&, GameObject&) {
                                   // The world position has to be converted to a local one through
                                   // the root's pose, and the leaf must follow.
                                   m.transform().setPosition({0, 0, 0});
                                 }},
                      PoseChange{"MidMovesUnderAnotherParentKeepingLocals",
                                 [](World&, GameObject&, GameObject& m, GameObject&, GameObject& o) {
                                   // With false the local values stay and the world pose jumps.
                                   // Keeping the world pose instead would leave the leaf where it
                                   // was and fail the check that it moved.
                                   m.transform().setParent(&o.transform(), false);
                                 }},
                      PoseChange{"LeafBecomesARootKeepingLocals",
                                 [](World&, GameObject&, GameObject&, GameObject& l, GameObject&) {
                                   l.transform().setParent(nullptr, false);
                                 }},
                      PoseChange{"TheOtherBecomesTheRootsParent",
                                 [](World&, GameObject& r, GameObject&, GameObject&, GameObject& o) {
                                   // The changed link lies two levels above the leaf, so the news
                                   // has to travel through mid.
                                   r.transform().setParent(&o.transform(), false);
                                 }}),
    [](const ::testing::TestParamInfo<PoseChange>& info) { return std::string(info.param.name); });

// Turns about a single axis can be multiplied in either order with the same result. These use
// several axes, so a product taken in the wrong order shows.
TEST(KeptWorldPose, StaleRotationAndScaleOfTurnsAboutEveryAxis) {
  TestWorld tw;
  GameObject& root = tw.build(R"({"name": "Root", "children": [{"name": "Mid", "children": [{"name": "Leaf"}]}]})");
  GameObject& mid = *root.child(0);
  GameObject& leaf = *mid.child(0);
  root.transform().setLocalEulerAngles({10, 20, 30});
  root.transform().setLocalScale({2, 3, 1});
  mid.transform().setLocalEulerAngles({40, -25, 15});
  leaf.transform().setLocalEulerAngles({-5, 60, 0});
  leaf.transform().setLocalScale({0.5f, 1, 4});
  expectStaleReads(leaf.transform(), "never read");
  expectCurrent(leaf.transform(), "kept");
  mid.transform().rotate({0, 30, 0});
  expectStaleReads(leaf.transform(), "after its parent turned");
}

TEST(KeptWorldPoseOfCopies, ACopyUnderAParentFollowsIt) {
  TestWorld tw;
  GameObject& parent = tw.build(R"({"name": "P", "position": [2, 0, 0], "rotation": 90})");
  GameObject& original = tw.build(R"({"name": "T", "children": [{"name": "Kid", "position": [1, 0, 0]}]})");
  // Makes the original's pose kept before copying, so a copy that took it over unchanged would be
  // caught.
  expectCurrent(original.child(0)->transform(), "original");
  GameObject* copy = tw.world().instantiate(original, {4, 4, 0}, &parent);
  ASSERT_NE(copy, nullptr);
  // The position given is in world space. It passes through the turned parent and back, so
  // rounding allows only an approximate match.
  EXPECT_TRUE(approxEqual(copy->transform().position(), Vec3(4, 4, 0)));
  expectCurrent(copy->child(0)->transform(), "copy");
  parent.transform().setLocalPosition({-1, 0, 0});
  expectCurrent(copy->child(0)->transform(), "copy after its parent moved");
}

}  // namespace
}  // namespace tb::test
