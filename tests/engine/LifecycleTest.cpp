/*
 * Builds small object trees, mostly from JSON text, steps them through frames and compares the
 * hooks they received, in order. Probe components append to one static list, which the tests read
 * whole or filtered by label, so it has to be emptied before a test builds its world. Most tests
 * use the world of the fixture, while the last one loads a scene file from a temporary folder into
 * its own. Two small components defined here act from inside a hook: one copies an object during a
 * frame, the other searches the world while it is being created. Reparenting and lookups are
 * checked on the same kind of trees.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Json.h"
#include "tests/engine/Probe.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using Events = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The event list is static and outlives the world of a test, so without this the entries of one
  // test would show up in the next.
  void SetUp() override { Probe::events.clear(); }
  TestWorld tw;
};

// Building an object runs awake and enable at once, but start waits for the first frame and comes
// once, just before the first update.
TEST_F(Lifecycle, CreationEnableStartThenPerFrame) {
  tw.build(R"({"name": "A", "components": [{"type": "Probe", "label": "a"}]})");
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable"}));
  tw.frames(2);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "start", "update", "update"}));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
  GameObject& o = tw.build(R"({"name": "A", "active": false, "components": [{"type": "Probe", "label": "a"}]})");
  tw.frames(1);
  EXPECT_TRUE(eventsOf("a").empty());
  // Three switches before the next frame give enable, disable, enable. The awake comes just with
  // the first of them, and start waits for the frame, so it too appears once.
  o.setActive(true);
  o.setActive(false);
  o.setActive(true);
  tw.frames(1);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "disable", "enable", "start", "update"}));
}

TEST_F(Lifecycle, SwitchedOffComponentGetsNoStepAndStartsWhenSwitchedOn) {
  GameObject& o = tw.build(R"({"name": "A", "components": [{"type": "Probe", "label": "a", "enabled": false}]})");
  tw.frames(2);
  EXPECT_EQ(eventsOf("a"), (Events{"awake"}));  // creation runs even for a switched-off component
  auto* p = o.getComponent<Probe>();
  p->setEnabled(true);
  tw.frames(1);
  // Disable is recorded when the component is switched off, and the frame after it adds no update.
  p->setEnabled(false);
  tw.frames(1);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "start", "update", "disable"}));
}

TEST_F(Lifecycle, ParentSwitchOffReachesChildren) {
  GameObject& root =
      tw.build(R"({"name": "P", "children": [{"name": "C", "components": [{"type": "Probe", "label": "c"}]}]})");
  GameObject* child = root.child(0);
  tw.frames(1);
  root.setActive(false);
  // The child keeps its own switch, so it would come back with its parent. What stops its updates
  // is the state of the whole chain above it.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  tw.frames(1);
  EXPECT_EQ(eventsOf("c"), (Events{"awake", "enable", "start", "update", "disable"}));
}

// A copy made during a frame is created at once, starts before its own first
// frame, and takes no per-frame step in the frame that made it.
class Spawner : public Component {
 public:
  ObjectRef original;
  // Limits the spawner to one copy. Without it the second frame would make another one and add
  // more events.
  bool done = false;
  void update() override {
    if (done) return;
    done = true;
    Probe::events.push_back("spawner:update");
    // The copy gets awake and enable inside this call, which is why those two land between the
    // marks pushed before and after it.
    world().instantiate(*original.get(), {1, 2, 0});
    Probe::events.push_back("spawner:after");
  }
};

TEST_F(Lifecycle, CopyMadeDuringFrameStartsBeforeItsFirstFrame) {
  GameObject& proto = tw.build(R"({"name": "Proto", "components": [{"type": "Probe", "label": "p"}]})");
  GameObject& s = tw.world().createObject("S");
  // The reference is set in code, not through scene data, and has to be there before the first
  // frame, when update follows it.
  s.addComponent<Spawner>()->original = &proto;
  tw.frames(2);
  // frame 1: the original starts and steps; the copy is made in the spawner's step
  // frame 2: the copy starts, then both step
  EXPECT_EQ(Probe::events, (Events{"p:awake", "p:enable", "p:start", "p:update", "spawner:update", "p:awake",
                                   "p:enable", "spawner:after", "p:start", "p:update", "p:update"}));
  // Relies on a new root going to the end of the list, behind the original and the spawner.
  GameObject* copy = tw.world().roots().back();
  EXPECT_NE(copy, &proto);
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 0));
}

TEST_F(Lifecycle, FocusReachesLiveComponentsOnly) {
  tw.build(R"({"name": "A", "components": [{"type": "Probe", "label": "a"}]})");
  tw.build(R"({"name": "B", "components": [{"type": "Probe", "label": "b", "enabled": false}]})");
  // Two changes wait for a single frame. Both are delivered, in order, before start and update of
  // that frame.
  tw.world().input().focusChanges = {false, true};
  tw.frames(1);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "focus-", "focus+", "start", "update"}));
  EXPECT_EQ(eventsOf("b"), (Events{"awake"}));
}

TEST_F(Lifecycle, ReparentKeepsOrResetsWorldPose) {
  GameObject& a = tw.build(R"({"name": "A", "position": [10, 0, 0], "rotation": 90, "scale": 2})");
  GameObject& b = tw.build(R"({"name": "B", "position": [1, 1, 0]})");
  // With true the world pose stays: B remains at (1, 1) with scale 1, although its new parent is
  // turned by 90 degrees and has scale 2.
  b.transform().setParent(&a.transform(), true);
  EXPECT_NEAR(b.transform().position().x, 1, 1e-5);
  EXPECT_NEAR(b.transform().position().y, 1, 1e-5);
  EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);
  EXPECT_EQ(b.path(), "A/B");
  GameObject& c = tw.build(R"({"name": "C", "position": [1, 0, 0]})");
  // With false the local values stay and are read in the parent's space, so the object moves in
  // the world.
  c.transform().setParent(&a.transform(), false);
  EXPECT_NEAR(c.transform().position().x, 10, 1e-5);  // (1,0) turned 90° and doubled: (0,2) from A
  EXPECT_NEAR(c.transform().position().y, 2, 1e-5);
  EXPECT_FALSE(a.transform().setParent(&c.transform()));  // no cycles
  // Detaching keeps the world pose, so C still has y = 2 below and does not fall back to its local
  // 0.
  a.transform().detachChildren();
  EXPECT_EQ(a.childCount(), 0u);
  EXPECT_NEAR(c.transform().position().y, 2, 1e-5);
}

TEST_F(Lifecycle, LookupsSeeActiveObjectsOnly) {
  tw.build(R"({"name": "Hidden", "tag": "T", "active": false, "components": [{"type": "Probe", "label": "h"}]})");
  GameObject& shown = tw.build(R"({"name": "Shown", "tag": "T", "children": [{"name": "Kid"}]})");
  EXPECT_EQ(tw.world().findWithTag("T"), &shown);
  EXPECT_EQ(tw.world().find("Hidden"), nullptr);
  EXPECT_EQ(tw.world().find("Kid"), shown.child(0));
  EXPECT_EQ(tw.world().find("Shown/Kid"), shown.child(0));
  EXPECT_EQ(tw.world().findObjectOfType<Probe>(), nullptr);
  // Unlike find, the lookup by path also reaches inactive objects.
  EXPECT_NE(tw.world().findByPath("Hidden"), nullptr);
  EXPECT_EQ(shown.child(5), nullptr);
}

}  // namespace
}  // namespace tb::test

using tb::test::Spawner;
TB_COMPONENT(Spawner) { r.field("original", &Spawner::original); }

namespace tb::test {
namespace {

// A creation hook finds every object of its file, including those whose own
// creation hooks have not run yet.
class Finder : public Component {
 public:
  // Static, so the test can read the result without getting hold of the component.
  static inline bool found = false;
  void awake() override { found = world().findObjectOfType<Probe>() != nullptr && world().find("Late") != nullptr; }
};

TEST(LifecycleOrder, CreationHooksSeeTheWholeFile) {
  Probe::events.clear();
  TempDir dir;
  std::filesystem::create_directories(dir.file("scenes"));
  // Early stands before Late in the file. A loader that ran awake as soon as it had built an
  // object would find neither Late nor its Probe.
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [
    {"name": "Early", "components": [{"type": "Finder"}]},
    {"name": "Late", "components": [{"type": "Probe", "label": "late"}]}]})");
  TestWorld tw(dir.path());
  std::vector<std::string> errors;
  ASSERT_TRUE(tw.loader().loadSceneFile("scenes/s.json", errors));
  EXPECT_TRUE(Finder::found);
}

}  // namespace
}  // namespace tb::test

using tb::test::Finder;
TB_COMPONENT(Finder) {}
