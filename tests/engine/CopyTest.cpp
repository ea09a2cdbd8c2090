#include <gtest/gtest.h>

#include "tests/engine/Probe.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(Copy, FieldsCopiedWorkingFieldsFreshReferencesRemapped) {
  Probe::events.clear();
  TestWorld tw;
  GameObject& outside = tw.build(R"({"name": "Outside"})");
  GameObject& original = tw.build(R"({
    "name": "Root", "tag": "Knife", "layer": 3, "position": [5, 5, 0], "rotation": 30,
    "components": [{"type": "Probe", "label": "root", "count": 7, "target": "Root/Child", "peer": "Root/Child"}],
    "children": [{"name": "Child", "position": [1, 0, 0], "rotation": 45,
                  "components": [{"type": "Probe", "label": "child", "peer": "Root"}]}]
  })");
  auto* rootProbe = original.getComponent<Probe>();
  rootProbe->working = 99;
  rootProbe->list = {ObjectRef(&outside), ObjectRef(original.child(0))};
  rootProbe->count = 8;  // public state at the moment of copying is taken

  GameObject* copy = tw.world().instantiate(original, {0, -2.5f, 0});
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, &original);
  auto* p = copy->getComponent<Probe>();
  EXPECT_EQ(p->label, "root");
  EXPECT_EQ(p->count, 8);
  EXPECT_EQ(p->working, 0);
  EXPECT_EQ(copy->tag(), "Knife");
  EXPECT_EQ(copy->layer(), 3);
  // placed at the given world position with no rotation
  EXPECT_EQ(copy->transform().position(), Vec3(0, -2.5f, 0));
  EXPECT_NEAR(copy->transform().eulerAngles().z, 0, 1e-4);
  // children keep their local pose
  GameObject* child = copy->child(0);
  ASSERT_NE(child, nullptr);
  EXPECT_NEAR(child->transform().localEulerAngles().z, 45, 1e-3);
  // references into the copied tree point at the copies; outside ones stay
  EXPECT_EQ(p->target.get(), child);
  EXPECT_EQ(p->peer.get(), child->getComponent<Probe>());
  EXPECT_EQ(child->getComponent<Probe>()->peer.get(), p);
  EXPECT_EQ(p->list[0].get(), &outside);
  EXPECT_EQ(p->list[1].get(), child);
  // the original is untouched
  EXPECT_EQ(rootProbe->target.get(), original.child(0));
}

// The copy's map from originals to copies is scanned for a small tree and
// sorted for a large one: both must send every reference inside the tree to
// its copy and leave one outside it alone.
TEST(Copy, ReferencesRemappedInSmallAndLargeTrees) {
  for (int children : {2, 40}) {
    SCOPED_TRACE(children);
    TestWorld tw;
    GameObject& outside = tw.build(R"({"name": "Outside", "components": [{"type": "Probe"}]})");
    GameObject& original = tw.build(R"({"name": "Root", "components": [{"type": "Probe"}]})");
    for (int i = 0; i < children; ++i) {
      GameObject& c = tw.world().createObject(std::to_string(i), &original);
      c.addComponent<Probe>();
    }
    // Each child names the next one (the last names the root) and the outside probe.
    for (int i = 0; i < children; ++i) {
      auto* p = original.child(static_cast<std::size_t>(i))->getComponent<Probe>();
      GameObject* next = i + 1 < children ? original.child(static_cast<std::size_t>(i + 1)) : &original;
      p->target = ObjectRef(next);
      p->peer = Ref<Probe>(outside.getComponent<Probe>());
      p->list = {ObjectRef(&outside), ObjectRef(next)};
    }
    GameObject* copy = tw.world().instantiate(original, {0, 0, 0});
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->childCount(), static_cast<std::size_t>(children));
    for (int i = 0; i < children; ++i) {
      auto* p = copy->child(static_cast<std::size_t>(i))->getComponent<Probe>();
      GameObject* next = i + 1 < children ? copy->child(static_cast<std::size_t>(i + 1)) : copy;
      EXPECT_EQ(p->target.get(), next) << i;
      EXPECT_EQ(p->peer.get(), outside.getComponent<Probe>()) << i;
      EXPECT_EQ(p->list[0].get(), &outside) << i;
      EXPECT_EQ(p->list[1].get(), next) << i;
    }
  }
}

TEST(Copy, TemplateCopiesUnderParent) {
  TestWorld tw;
  std::string error;
  GameObject* t = tw.loader().templateNamed("Blade", error);
  ASSERT_NE(t, nullptr) << error;
  EXPECT_TRUE(t->isTemplate());
  EXPECT_FALSE(t->activeInHierarchy());
  EXPECT_EQ(tw.world().findObjectOfType<Probe>(), nullptr);  // templates are not in the scene
  GameObject& parent = tw.build(R"({"name": "Holder", "position": [2, 0, 0]})");
  GameObject* copy = tw.world().instantiate(*t, {3, 0, 0}, &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), &parent);
  EXPECT_EQ(copy->path(), "Holder/Blade");
  EXPECT_NEAR(copy->transform().localPosition().x, 1, 1e-5);
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->getComponent<Probe>()->peer.get(), copy->child(0)->getComponent<Probe>());
}

}  // namespace
}  // namespace tb::test
