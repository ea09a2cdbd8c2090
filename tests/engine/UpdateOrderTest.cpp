// The per-frame visit: components of different types are visited by their
// type's update order and, within one order, in the order they joined, whatever runs of one type the list is made of,
// and a hook that switches another component off or on mid-visit takes effect as documented (off: skipped now; on:
// first visited in the next frame).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

std::vector<std::string> visits;

class StepA : public Component {
 public:
  std::string label;
  void update() override { visits.push_back(label); }
};

class StepB : public Component {
 public:
  std::string label;
  void update() override { visits.push_back(label); }
};

// Types placed before and after the others.
class StepEarly : public StepA {};
class StepLate : public StepA {};

// Switches its targets when visited, once.
class Switcher : public Component {
 public:
  std::string label;
  std::vector<Ref<Component>> off;
  std::vector<Ref<Component>> on;
  void update() override {
    visits.push_back(label);
    for (auto& r : off)
      if (Component* c = r.get()) c->setEnabled(false);
    for (auto& r : on)
      if (Component* c = r.get()) c->setEnabled(true);
    off.clear();
    on.clear();
  }
};

}  // namespace
}  // namespace tb::test

using tb::test::StepA;
using tb::test::StepB;
using tb::test::StepEarly;
using tb::test::StepLate;
using tb::test::Switcher;
TB_COMPONENT(StepA) {}
TB_COMPONENT(StepB) {}
TB_COMPONENT(StepEarly) { r.updateOrder(-1); }
TB_COMPONENT(StepLate) { r.updateOrder(1); }
TB_COMPONENT(Switcher) {}

namespace tb::test {
namespace {

using Visits = std::vector<std::string>;

// One object per letter of `types` ('a' StepA, 'b' StepB, 's' Switcher,
// 'e' StepEarly, 'l' StepLate), labelled by position from 1.
template <class T>
Component* add(GameObject& o, const std::string& label) {
  T* c = o.addComponent<T>();
  c->label = label;
  return c;
}
std::vector<Component*> make(World& world, const std::string& types) {
  std::vector<Component*> out;
  for (char t : types) {
    const std::string label = std::to_string(out.size() + 1);
    GameObject& o = world.createObject("o" + label);
    out.push_back(t == 'a'   ? add<StepA>(o, label)
                  : t == 'b' ? add<StepB>(o, label)
                  : t == 'e' ? add<StepEarly>(o, label)
                  : t == 'l' ? add<StepLate>(o, label)
                             : add<Switcher>(o, label));
  }
  return out;
}

Visits frame(TestWorld& tw) {
  visits.clear();
  tw.frames(1);
  return visits;
}

TEST(UpdateOrder, JoinOrderAcrossTypesHolesAndRejoins) {
  TestWorld tw;
  const auto c = make(tw.world(), "abaab");
  frame(tw);  // start hooks, then the first visit
  EXPECT_EQ(frame(tw), (Visits{"1", "2", "3", "4", "5"}));
  c[1]->setEnabled(false);
  c[2]->setEnabled(false);
  EXPECT_EQ(frame(tw), (Visits{"1", "4", "5"}));
  // Back on: each joins at the end, in the order switched on.
  c[2]->setEnabled(true);
  c[1]->setEnabled(true);
  EXPECT_EQ(frame(tw), (Visits{"1", "4", "5", "3", "2"}));
  EXPECT_EQ(frame(tw), (Visits{"1", "4", "5", "3", "2"}));
  tw.world().destroyNow(c[3]->gameObject());
  EXPECT_EQ(frame(tw), (Visits{"1", "5", "3", "2"}));
}

TEST(UpdateOrder, ATypesOrderPlacesItBeforeOrAfterTheJoinOrder) {
  TestWorld tw;
  const auto c = make(tw.world(), "lbeal");
  frame(tw);
  EXPECT_EQ(frame(tw), (Visits{"3", "2", "4", "1", "5"}));
  // Rejoining keeps the order's place; holes before the insert are closed.
  c[2]->setEnabled(false);
  c[3]->setEnabled(false);
  c[0]->setEnabled(false);
  frame(tw);
  c[0]->setEnabled(true);
  c[3]->setEnabled(true);
  c[2]->setEnabled(true);
  EXPECT_EQ(frame(tw), (Visits{"3", "2", "4", "5", "1"}));
  // One made later joins at the end of its own order.
  add<StepEarly>(tw.world().createObject("o6"), "6");
  frame(tw);
  EXPECT_EQ(frame(tw), (Visits{"3", "6", "2", "4", "5", "1"}));
}

TEST(UpdateOrder, SwitchesDuringTheVisit) {
  struct Case {
    const char* name;
    std::string types;
    std::vector<int> off, on;  // what the switcher (always first) flips in its first visit
    std::vector<int> initiallyOff;
    Visits thisFrame, nextFrame;
  };
  const std::vector<Case> cases = {
      {"a later one of the same run goes off", "saaa", {2}, {}, {}, {"1", "2", "4"}, {"1", "2", "4"}},
      {"a later one of another run goes off", "sabb", {3}, {}, {}, {"1", "2", "3"}, {"1", "2", "3"}},
      {"one switched on waits for the next frame", "sab", {}, {1}, {1}, {"1", "3"}, {"1", "3", "2"}},
      {"off then on again in one visit rejoins at the end", "sab", {1}, {1}, {}, {"1", "3"}, {"1", "3", "2"}},
      {"the switcher switching itself off", "sa", {0}, {}, {}, {"1", "2"}, {"2"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestWorld tw;
    const auto c = make(tw.world(), k.types);
    frame(tw);  // start hooks
    // The ones that start switched off have run their start hook already.
    frame(tw);
    for (int i : k.initiallyOff) c[static_cast<std::size_t>(i)]->setEnabled(false);
    auto& s = static_cast<Switcher&>(*c[0]);
    for (int i : k.off) s.off.emplace_back(c[static_cast<std::size_t>(i)]);
    for (int i : k.on) s.on.emplace_back(c[static_cast<std::size_t>(i)]);
    EXPECT_EQ(frame(tw), k.thisFrame);
    EXPECT_EQ(frame(tw), k.nextFrame);
  }
}

}  // namespace
}  // namespace tb::test
