#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/anim/AnimProbe.h"

namespace tb::test {
namespace {

// Frames of 0.125 s keep clip times exact in binary.
constexpr float step = 0.125f;

TEST_F(AnimFixture, TransformTracksInterpolateLinearly) {
  GameObject& o = animated(R"({"states": [{"name": "A", "tracks": [
      {"target": "position", "keys": [[0, [0, 0]], [1, [2, 4]]]},
      {"target": "rotation", "keys": [[0, 0], [1, 90]]},
      {"target": "scale", "keys": [[0, 1], [0.5, 2], [1, 1]]}]}]})",
                           R"("position": [0, 0, 5])");
  tw->frames(2, step);  // 0.25 s
  const Transform& t = o.transform();
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-5);
  EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-5);
  EXPECT_EQ(t.localPosition().z, 5);  // a 2D key leaves z alone
  EXPECT_NEAR(t.localEulerAngles().z, 22.5f, 1e-3);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-5);
  tw->frames(4, step);  // 0.75 s
  EXPECT_NEAR(t.localScale().y, 1.5f, 1e-5);
  tw->frames(10, step);  // past the end: the last keys hold
  EXPECT_NEAR(t.localPosition().x, 2, 1e-5);
  EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3);
  EXPECT_NEAR(t.localScale().z, 1, 1e-5);
}

TEST_F(AnimFixture, FieldTracksWriteThroughReflection) {
  GameObject& o = animated(R"({"states": [{"name": "A", "tracks": [
      {"target": "AnimProbe.tint", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 0]]]},
      {"target": "AnimProbe.alpha", "keys": [[0, 1], [0.5, 0]]},
      {"target": "AnimProbe.lit", "keys": [[0, false], [0.5, true]]}]}]})");
  tw->frames(2, step);  // 0.25 s
  EXPECT_NEAR(probe(o).tint.r, 0.75f, 1e-5);
  EXPECT_NEAR(probe(o).tint.b, 0.25f, 1e-5);
  EXPECT_NEAR(probe(o).tint.a, 0.75f, 1e-5);
  EXPECT_NEAR(probe(o).alpha, 0.5f, 1e-5);
  EXPECT_FALSE(probe(o).lit);  // a bool is held, not blended
  tw->frames(2, step);         // 0.5 s
  EXPECT_NEAR(probe(o).tint.r, 0.5f, 1e-5);
  EXPECT_EQ(probe(o).alpha, 0);
  EXPECT_TRUE(probe(o).lit);
}

template <class T>
std::string bitsOf(const T& v) {
  std::string b(sizeof v, '\0');
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}

// A field a clip can set from its numbers directly must end up holding the
// same bits as the Value of those numbers read through reflection would give.
TEST(DirectFieldSet, StoresWhatTheValuePathStores) {
  struct Case {
    const char* field;
    int width;  // 0: a bool
    std::function<std::string(const AnimProbe&)> bits;
  };
  const std::vector<Case> cases = {
      {"lit", 0, [](const AnimProbe& p) { return bitsOf(p.lit); }},
      {"alpha", 1, [](const AnimProbe& p) { return bitsOf(p.alpha); }},
      {"weight", 1, [](const AnimProbe& p) { return bitsOf(p.weight); }},
      {"offset", 2, [](const AnimProbe& p) { return bitsOf(p.offset); }},
      {"drift", 3, [](const AnimProbe& p) { return bitsOf(p.drift); }},
      {"tint", 4, [](const AnimProbe& p) { return bitsOf(p.tint); }},
  };
  const std::vector<std::vector<float>> inputs = {
      {0.1f, -0.0f, 1e-45f, 3.4e38f}, {-0.0f, 0.5f, -7.25f, 1.0f / 3}, {0, 0, 0, 0}};
  const TypeInfo& type = typeOf<AnimProbe>();
  for (const Case& k : cases)
    for (const auto& in : inputs) {
      SCOPED_TRACE(std::string(k.field) + " from " + std::to_string(in[0]));
      const FieldInfo* f = type.findField(k.field);
      ASSERT_TRUE(f && f->set);
      ASSERT_EQ(numbersOf(f->kind), k.width);
      Value v;
      if (k.width == 0)
        v = in[0] != 0;
      else if (k.width == 1)
        v = static_cast<double>(in[0]);
      else {
        v = Value::array();
        for (int i = 0; i < k.width; ++i) v.push(static_cast<double>(in[static_cast<std::size_t>(i)]));
      }
      auto direct = type.create();
      auto read = type.create();
      f->set(*direct, *f, in.data());
      LoadContext ctx;
      ASSERT_TRUE(f->read(*read, v, ctx));
      EXPECT_EQ(k.bits(static_cast<AnimProbe&>(*direct)), k.bits(static_cast<AnimProbe&>(*read)));
    }
}

// A field of a kind with no direct setter is still animated, through its Value.
TEST_F(AnimFixture, AFieldOfAnotherKindIsAnimatedThroughItsValue) {
  ASSERT_EQ(typeOf<AnimProbe>().findField("level")->set, nullptr);
  GameObject& o = animated(R"({"states": [{"name": "A", "tracks": [
      {"target": "AnimProbe.level", "keys": [[0, 0], [1, 4]]}]}]})");
  tw->frames(2, step);  // 0.25 s
  EXPECT_EQ(probe(o).level, 1);
  tw->frames(6, step);  // 1 s
  EXPECT_EQ(probe(o).level, 4);
}

TEST_F(AnimFixture, TracksReachChildrenAndSwitchThemOnAndOff) {
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 2, "loop": true, "tracks": [
      {"target": "active", "object": "Body/Glow", "keys": [[0, false], [0.5, true], [1, false]]},
      {"target": "position", "object": "Body", "keys": [[0, [0, 0]], [2, [0, 8]]]}]}]})",
                           R"("children": [{"name": "Body", "children": [{"name": "Glow"}]}])");
  GameObject& body = *o.child(0);
  GameObject& glow = *body.child(0);
  tw->frames(1, step);
  EXPECT_FALSE(glow.activeSelf());
  EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-5);
  tw->frames(4, step);  // 0.625 s
  EXPECT_TRUE(glow.activeSelf());
  tw->frames(4, step);  // 1.125 s
  EXPECT_FALSE(glow.activeSelf());
  tw->frames(8, step);  // 2.125 s: the loop starts over
  EXPECT_NEAR(body.transform().localPosition().y, 0.5f, 1e-5);
}

// A held angle must still be written back over a turn made by game code, and
// a loop that starts over must find its keys from the first one again.
TEST_F(AnimFixture, AHeldAngleIsPutBackAndALoopFindsItsFirstKeysAgain) {
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 1, "loop": true, "tracks": [
      {"target": "rotation", "keys": [[0, 0], [0.25, 40], [0.5, 40], [1, 0]]}]}]})");
  const Transform& t = o.transform();
  tw->frames(3, step);  // 0.375 s
  EXPECT_NEAR(t.localEulerAngles().z, 40, 1e-3);
  o.transform().setLocalEulerAngles(Vec3(0, 0, 10));
  tw->frames(1, step);  // 0.5 s: still held
  EXPECT_NEAR(t.localEulerAngles().z, 40, 1e-3);
  tw->frames(5, step);  // 1.125 s: halfway to the second key again
  EXPECT_NEAR(t.localEulerAngles().z, 20, 1e-3);
}

// A field track hands over only the numbers that changed, and a held key is
// still written back over what game code put in the field meanwhile.
TEST_F(AnimFixture, AHeldFieldKeyIsPutBackAndTheNumbersThatChangeFollow) {
  GameObject& o = animated(R"({"states": [{"name": "A", "tracks": [
      {"target": "AnimProbe.tint", "keys": [[0, [1, 0, 0, 1]], [0.5, [1, 0, 0, 1]], [1, [1, 0, 1, 0]]]},
      {"target": "AnimProbe.alpha", "keys": [[0, 0.5], [0.5, 0.5], [1, 0]]}]}]})");
  tw->frames(2, step);  // 0.25 s: held
  EXPECT_EQ(probe(o).tint, Vec4(1, 0, 0, 1));
  probe(o).tint = Vec4(0, 1, 0, 0);
  probe(o).alpha = 9;
  tw->frames(1, step);  // 0.375 s: still held
  EXPECT_EQ(probe(o).tint, Vec4(1, 0, 0, 1));
  EXPECT_EQ(probe(o).alpha, 0.5f);
  tw->frames(3, step);  // 0.75 s: half way to the last key
  EXPECT_EQ(probe(o).tint, Vec4(1, 0, 0.5f, 0.5f));
  EXPECT_EQ(probe(o).alpha, 0.25f);
  probe(o).tint = Vec4(0, 0, 0, 0);
  tw->frames(1, step);  // 0.875 s
  EXPECT_EQ(probe(o).tint, Vec4(1, 0, 0.75f, 0.25f));
}

TEST_F(AnimFixture, AFinishedClipLeavesItsObjectAlone) {
  GameObject& o = animated(R"({"states": [{"name": "A", "tracks": [
      {"target": "position", "keys": [[0, [0, 0]], [0.25, [1, 1]]]}]}]})");
  tw->frames(4, step);
  o.transform().setLocalPosition(Vec3(7, 7, 0));  // game code moves it afterwards
  const auto stamp = o.transform().stamp();
  tw->frames(4, step);
  EXPECT_EQ(o.transform().localPosition(), Vec3(7, 7, 0));
  EXPECT_EQ(o.transform().stamp(), stamp);
}

}  // namespace
}  // namespace tb::test
