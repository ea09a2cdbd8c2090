#include <gtest/gtest.h>

#include <limits>

#include "engine/base/Log.h"
#include "tests/engine/Probe.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using Events = std::vector<std::string>;

class Removal : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::events.clear();
    Probe::pings = 0;
  }
  GameObject& probe(const std::string& label) {
    return tw.build(R"({"name": ")" + label + R"(", "components": [{"type": "Probe", "label": ")" + label + R"("}]})");
  }
  TestWorld tw;
};

TEST_F(Removal, TakesEffectAtEndOfFrameAndHandlesReadEmpty) {
  GameObject& a = probe("a");
  ObjectRef ref(&a);
  Ref<Probe> comp(a.getComponent<Probe>());
  tw.frames(1);
  tw.world().destroy(a);
  EXPECT_EQ(ref.get(), &a);  // still there until the frame ends
  tw.frames(1);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "start", "update", "update", "disable", "destroy"}));
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
  EXPECT_TRUE(IsDestroyed(ref));
  EXPECT_TRUE(comp.isDestroyed());
  EXPECT_FALSE(IsDestroyed(ObjectRef()));
  GameObject& b = probe("b");
  EXPECT_FALSE(IsDestroyed(ObjectRef(&b)));
  // a new object in the old slot is not reached through the old handle
  EXPECT_EQ(ref.get(), nullptr);
}

// Counts its destructions: when a removed object's memory goes back.
struct Freed : Component {
  static inline int count = 0;
  ~Freed() override { ++count; }
};

TEST_F(Removal, ManyRemovedInOneFrameAreGoneAtOnceAndFreedOverTheNextFrames) {
  Freed::count = 0;
  std::vector<ObjectRef> refs;
  for (int i = 0; i < 12; ++i) {
    GameObject& o = tw.world().createObject("freed");
    o.addComponent<Freed>();
    refs.emplace_back(&o);
  }
  tw.frames(1);
  for (auto& r : refs) tw.world().destroy(*r.get());
  tw.frames(1);
  for (auto& r : refs) EXPECT_EQ(r.get(), nullptr);
  EXPECT_GE(Freed::count, 2);
  EXPECT_LT(Freed::count, 12) << "not all in the frame that removed them";
  tw.frames(8);
  EXPECT_EQ(Freed::count, 12);
}

TEST_F(Removal, AtOnceGivesNoFurtherHookNotEvenStart) {
  GameObject& a = probe("a");
  ObjectRef ref(&a);
  tw.world().destroyNow(a);
  EXPECT_EQ(ref.get(), nullptr);
  tw.frames(2);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "disable", "destroy"}));
}

TEST_F(Removal, DelayedInScaledTime) {
  GameObject& a = probe("a");
  ObjectRef ref(&a);
  tw.world().destroy(a, 0.5f);
  tw.frames(29);  // 0.483 s
  EXPECT_NE(ref.get(), nullptr);
  tw.world().time().timeScale = 0;
  tw.frames(100);
  EXPECT_NE(ref.get(), nullptr);
  tw.world().time().timeScale = 1;
  tw.frames(2);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(Removal, OneComponent) {
  GameObject& a = probe("a");
  a.addComponent<Ticker>();
  tw.world().destroy(*a.getComponent<Probe>());
  tw.frames(1);
  EXPECT_EQ(a.getComponent<Probe>(), nullptr);
  ASSERT_NE(a.getComponent<Ticker>(), nullptr);
  EXPECT_EQ(a.getComponent<Ticker>()->ticks, 1);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "start", "update", "disable", "destroy"}));
}

TEST_F(Removal, OneComponentAtOnce) {
  GameObject& a = probe("a");
  auto* p = a.getComponent<Probe>();
  Ref<Probe> ref(p);
  tw.world().destroyNow(*p);
  EXPECT_TRUE(ref.isDestroyed());
  EXPECT_EQ(a.getComponent<Probe>(), nullptr);
  tw.frames(2);
  EXPECT_EQ(eventsOf("a"), (Events{"awake", "enable", "disable", "destroy"}));
  EXPECT_TRUE(a.components().empty());
  // removing the component and then its object frees its slot once: two new
  // components never share a handle
  GameObject& b = probe("b");
  tw.world().destroyNow(*b.getComponent<Probe>());
  tw.world().destroy(b);
  tw.frames(1);
  GameObject& c = probe("c");
  GameObject& d = probe("d");
  EXPECT_NE(c.getComponent<Probe>()->handle(), d.getComponent<Probe>()->handle());
  EXPECT_EQ(tw.world().component(c.getComponent<Probe>()->handle()), c.getComponent<Probe>());
}

TEST_F(Removal, ScheduledCallsOfRemovedObjectNeverFire) {
  GameObject& a = probe("a");
  a.getComponent<Probe>()->invoke("Ping", 0.1f);
  a.getComponent<Probe>()->invokeRepeating("Ping", 0.0f, 0.05f);
  tw.world().destroy(a);
  tw.frames(30);
  EXPECT_EQ(Probe::pings, 1);  // the repeat's first call came in the frame of removal
}

TEST_F(Removal, SchedulerDelaysRepeatsCancelAndTimeScaleZero) {
  GameObject& a = probe("a");
  auto* p = a.getComponent<Probe>();
  p->invoke("Ping", 0.0f);  // in this frame's scheduled-call phase
  tw.frames(1);
  EXPECT_EQ(Probe::pings, 1);

  p->invokeRepeating("Ping", 0.1f, 0.1f);
  EXPECT_TRUE(p->isInvoking("Ping"));
  tw.frames(6);  // 0.1 s
  EXPECT_EQ(Probe::pings, 2);
  tw.frames(12);  // 0.3 s
  EXPECT_EQ(Probe::pings, 4);

  // time scale 0: calls stand still while per-frame steps go on
  tw.world().time().timeScale = 0;
  int updatesBefore = p->updates;
  tw.frames(60);
  EXPECT_EQ(Probe::pings, 4);
  EXPECT_EQ(p->updates, updatesBefore + 60);
  EXPECT_EQ(tw.world().time().deltaTime, 0.0f);
  tw.world().time().timeScale = 1;

  p->cancelInvoke("Ping");
  EXPECT_FALSE(p->isInvoking("Ping"));
  tw.frames(60);
  EXPECT_EQ(Probe::pings, 4);
}

// Frames skip the call and removal queues until their earliest due time: a
// shorter delay given after a longer one, a cancel of the earliest and a call
// whose delay is not a number must still come when they would.
TEST_F(Removal, EarliestDueFollowsShorterDelaysCancelsAndNotANumber) {
  GameObject& a = probe("a");
  GameObject& b = probe("b");
  GameObject& c = probe("c");
  ObjectRef refB(&b), refC(&c);
  auto* p = a.getComponent<Probe>();
  p->invoke("Ping", 1.0f);
  tw.world().destroy(b, 1.0f);
  tw.frames(6);  // 0.1 s
  p->invoke("Ping", 0.2f);
  tw.world().destroy(c, 0.2f);
  tw.frames(6);  // 0.2 s
  EXPECT_EQ(Probe::pings, 0);
  EXPECT_NE(refC.get(), nullptr);
  tw.frames(9);  // 0.35 s
  EXPECT_EQ(Probe::pings, 1);
  EXPECT_EQ(refC.get(), nullptr);
  EXPECT_NE(refB.get(), nullptr);
  tw.frames(36);  // 0.95 s
  EXPECT_EQ(Probe::pings, 1);
  tw.frames(6);  // 1.05 s
  EXPECT_EQ(Probe::pings, 2);
  EXPECT_EQ(refB.get(), nullptr);

  p->invoke("Ping", 0.1f);
  p->invoke("Ping", 0.5f);
  p->cancelInvoke("Ping");
  p->invoke("Ping", 0.3f);
  tw.frames(12);  // 0.2 s on
  EXPECT_EQ(Probe::pings, 2);
  tw.frames(9);  // 0.35 s on
  EXPECT_EQ(Probe::pings, 3);

  p->invoke("Ping", std::numeric_limits<float>::quiet_NaN());
  tw.frames(1);
  EXPECT_EQ(Probe::pings, 4);
  EXPECT_FALSE(p->isInvoking("Ping"));
}

TEST_F(Removal, UnknownOperationIsLoggedNotScheduled) {
  GameObject& a = probe("a");
  a.getComponent<Probe>()->invoke("Nope", 0);
  EXPECT_FALSE(a.getComponent<Probe>()->isInvoking("Nope"));
  ASSERT_FALSE(Log::entries().empty());
  EXPECT_EQ(Log::entries().back().message, "Trying to Invoke method: Probe.Nope couldn't be called.");
}

TEST_F(Removal, OperationWithArgumentByName) {
  GameObject& a = probe("a");
  const OpInfo* op = a.getComponent<Probe>()->type().findOp("Add");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->arg, ArgKind::Int);
  op->call(*a.getComponent<Probe>(), Value(5));
  EXPECT_EQ(a.getComponent<Probe>()->count, 5);
}

// A reference keeps its last answer until a slot or a removed flag changes:
// references read every frame must still read empty at the first moment their
// target is marked removed, in the hooks of the very teardown that removes it.
class RefWatcher : public Component {
 public:
  ObjectRef object;                      // its own object
  Ref<Probe> probe;                      // the probe before it on its object
  static std::vector<std::string> seen;  // outlives the watcher

  void update() override { note("update"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) {
    seen.push_back(std::string(hook) + (object ? " object" : "") + (probe ? " probe" : ""));
  }
};
std::vector<std::string> RefWatcher::seen;

TEST_F(Removal, ReferencesReadBeforeATeardownReadEmptyInItsHooks) {
  struct Case {
    const char* name;
    bool atOnce;
    Events expected;
  };
  const std::vector<Case> cases = {
      {"atOnce", true, {"update object probe", "disable probe", "destroy"}},
      {"endOfFrame", false, {"update object probe", "update object probe", "disable probe", "destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefWatcher::seen.clear();
    GameObject& a = probe("a");
    auto* w = a.addComponent<RefWatcher>();
    w->object = ObjectRef(&a);
    w->probe = Ref<Probe>(a.getComponent<Probe>());
    tw.frames(1);
    if (c.atOnce)
      tw.world().destroyNow(a);
    else
      tw.world().destroy(a);
    tw.frames(1);
    EXPECT_EQ(RefWatcher::seen, c.expected);
  }
  // One handle set to another object, and a new object in a freed slot.
  GameObject& b = probe("b");
  GameObject& d = probe("d");
  ObjectRef ref(&b);
  EXPECT_EQ(ref.get(), &b);
  ref.setHandle(d.handle());
  EXPECT_EQ(ref.get(), &d);
  tw.world().destroyNow(d);
  EXPECT_EQ(ref.get(), nullptr);
  GameObject& e = probe("e");
  EXPECT_EQ(ref.get(), nullptr);
  ref = ObjectRef(&e);
  EXPECT_EQ(ref.get(), &e);
}

}  // namespace
}  // namespace tb::test

using tb::test::Freed;
using tb::test::RefWatcher;
TB_COMPONENT(Freed) {}
TB_COMPONENT(RefWatcher) {}
