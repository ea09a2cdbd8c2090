// The component API as game code uses it: programmer errors that stop the
// program with what to fix, and the forms that keep a component safe.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Has no TB_COMPONENT on purpose: the death tests need a type without a list, and FirstComponents
// asks for it to get null.
class Unlisted : public Component {};

// A component as game code writes one: scene configuration public, working
// state and operations private, listed once through TB_REFLECTED.
class Thrower : public Component {
 public:
  ObjectRef original;
  static std::string mode;  // class-wide, defined after TB_COMPONENT below
  int reloadsSeen() const { return reloads; }
  int aimSeen() const { return aim; }
  void Idle() {}  // not an operation

  // Scheduling its own private operations, as its hooks would.
  void reloadIn(float delay) { invoke(&Thrower::Reload, delay); }
  // The first run comes after delay, the following ones every rate seconds.
  void reloadEvery(float delay, float rate) { invokeRepeating(&Thrower::Reload, delay, rate); }
  void stopReloading() { cancelInvoke(&Thrower::Reload); }
  bool reloading() const { return isInvoking(&Thrower::Reload); }
  void aimIn(float delay) { invoke(&Thrower::Aim, delay); }
  GameObject* throwOne(Vec3 at, GameObject* parent = nullptr) { return instantiate(original, at, parent); }

 private:
  // Lets the TB_COMPONENT block below take pointers to the private members.
  TB_REFLECTED(Thrower);
  void Reload() { ++reloads; }
  void Aim(int degrees) { aim = degrees; }
  int reloads = 0;
  int aim = 0;
};

// An operation declared in a base and listed by the derived type.
class Launcher : public Component {
 public:
  void Fire() { ++fired; }
  int fired = 0;
};
// Adds nothing of its own, so &HeavyLauncher::Fire still has the type void (Launcher::*)(), and
// both listing and scheduling must accept a pointer to a base's member.
class HeavyLauncher : public Launcher {};

}  // namespace
}  // namespace tb::test

using tb::test::HeavyLauncher;
// The registration stands at global scope and takes a bare name, which the using declaration above
// provides.
TB_COMPONENT(HeavyLauncher) { r.op("Fire", &HeavyLauncher::Fire); }

using tb::test::Thrower;
// Listing reloads and aim as fields is what lets scene JSON set them and copies carry them,
// private or not.
TB_COMPONENT(Thrower) {
  r.field("original", &Thrower::original)
      .field("reloads", &Thrower::reloads)
      .field("aim", &Thrower::aim)
      .op("Reload", &Thrower::Reload)
      .op("Aim", &Thrower::Aim)
      .classWide("mode", &Thrower::mode);
}

namespace tb::test {
namespace {

// Defined after the registration above, with a dynamic initialiser: the
// registration runs first.
std::string Thrower::mode = std::string("easy");

// Registration runs before the string is constructed, so an initial value taken at that moment
// could not be "easy".
TEST(ClassWide, TheInitialValueIsTheStaticsOwnWhereverItIsDefined) {
  TestWorld tw;
  // Looks the entry up by its class-qualified name and reads the static afresh on each call; a
  // missing entry gives a readable text instead of a crash.
  auto dumped = [] {
    for (const auto& f : TypeRegistry::instance().classWide())
      if (f.name == "Thrower.mode") return f.write().asString();
    return std::string("(not listed)");
  };
  EXPECT_EQ(dumped(), "easy");
  Thrower::mode = "hard";
  EXPECT_EQ(dumped(), "hard");
  // The reset must return to the initial value, not to the "hard" that was dumped last.
  TypeRegistry::instance().resetClassWide();
  EXPECT_EQ(Thrower::mode, "easy");
}

TEST(ReflectedPrivates, AreReadCopiedDumpedAndCalledByName) {
  TestWorld tw;
  GameObject& o = tw.build(R"({"name": "T", "components": [{"type": "Thrower", "reloads": 4, "aim": 30}]})");
  auto* t = o.getComponent<Thrower>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->reloadsSeen(), 4);
  t->type().findOp("Reload")->call(*t, Value());
  EXPECT_EQ(t->reloadsSeen(), 5);
  // Copied after the call, so 5 shows that the copy takes the current value and not the 4 from the
  // JSON.
  GameObject* copy = tw.world().instantiate(o, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Thrower>()->reloadsSeen(), 5);
  Value fields = t->type().dumpFields(*t);
  EXPECT_EQ(fields.find("aim")->asInt(), 30);
}

using ComponentApiDeath = ::testing::Test;

TEST_F(ComponentApiDeath, ATypeWithoutAReflectionListStopsNamingTheType) {
  // EXPECT_DEATH runs its statement in a child process, so the test itself carries on. The .* in
  // the pattern covers the anonymous namespace, which compilers spell differently.
  EXPECT_DEATH(typeOf<Unlisted>(),
               "typeOf<tb::test::.*Unlisted>\\(\\): the type has no reflection list; add "
               "TB_COMPONENT\\(Unlisted\\)");
  TestWorld tw;
  GameObject& o = tw.world().createObject("O");
  EXPECT_DEATH(o.addComponent<Unlisted>(), "Unlisted>\\(\\): the type has no reflection list");
}

TEST_F(ComponentApiDeath, SchedulingAMemberThatIsNotAnOperationStopsNamingTheType) {
  TestWorld tw;
  auto* t = tw.world().createObject("T").addComponent<Thrower>();
  // One pattern serves all four calls below. Parentheses and asterisks are escaped because it is a
  // regular expression, and .* again absorbs the namespace.
  const char* expected =
      "Thrower: invoke, cancelInvoke or isInvoking by member pointer \\(void \\(.*Thrower::\\*\\)"
      "\\(\\)\\) names a member function that is not an operation of Thrower; list it with "
      "r.op\\(\"Name\", &Thrower::Name\\)";
  EXPECT_DEATH(t->invoke(&Thrower::Idle, 0), expected);
  EXPECT_DEATH(t->invokeRepeating(&Thrower::Idle, 0, 1), expected);
  EXPECT_DEATH(t->cancelInvoke(&Thrower::Idle), expected);
  EXPECT_DEATH((void)t->isInvoking(&Thrower::Idle), expected);
}

// Frames of 50 ms, so that a due time never sits on a frame boundary.
constexpr float step = 0.05f;

TEST(ScheduleByMember, RunsCancelsAndReportsTheListedOperation) {
  TestWorld tw;
  auto* t = tw.world().createObject("T").addComponent<Thrower>();
  tw.frames(1, step);
  // Due 0.12 s from now: two frames reach 0.10 s and must not run it, the third reaches 0.15 s and
  // must.
  t->reloadIn(0.12f);
  EXPECT_TRUE(t->reloading());
  EXPECT_TRUE(t->isInvoking("Reload")) << "the same call as by name";
  tw.frames(2, step);
  EXPECT_EQ(t->reloadsSeen(), 0);
  tw.frames(1, step);
  EXPECT_EQ(t->reloadsSeen(), 1);
  EXPECT_FALSE(t->reloading());

  t->reloadEvery(0, 0.1f);  // at 0, 0.1, 0.2, 0.3 from now
  // Seven frames cover 0.35 s, so the four runs listed above take the count from 1 to 5, and the
  // next is not due until 0.4 s.
  tw.frames(7, step);
  EXPECT_EQ(t->reloadsSeen(), 5);
  t->stopReloading();
  EXPECT_FALSE(t->reloading());
  // Another 0.5 s would bring several more runs if the cancelled schedule were still alive.
  tw.frames(10, step);
  EXPECT_EQ(t->reloadsSeen(), 5);
}

TEST(ScheduleByMember, AnOperationWithAnArgumentGetsTheArgumentsZero) {
  TestWorld tw;
  // Starting from 30 matters: with the default of 0 the check would pass even if Aim never ran.
  GameObject& o = tw.build(R"({"name": "T", "components": [{"type": "Thrower", "aim": 30}]})");
  auto* t = o.getComponent<Thrower>();
  t->aimIn(0);
  tw.frames(1, step);
  EXPECT_EQ(t->aimSeen(), 0);
}

// The pointer names Launcher, which has no list; the operation must be found in the list of the
// component's actual type, HeavyLauncher.
TEST(ScheduleByMember, FindsAnOperationDeclaredInABaseAndListedByTheDerivedType) {
  TestWorld tw;
  auto* l = tw.world().createObject("L").addComponent<HeavyLauncher>();
  l->invoke(&tb::test::Launcher::Fire, 0);
  tw.frames(1, step);
  EXPECT_EQ(l->fired, 1);
}

// Entries below or above the Error level do not count, even if their text matches.
bool logged(const std::string& text) {
  for (const auto& e : Log::entries())
    if (e.level == LogLevel::Error && e.message.find(text) != std::string::npos) return true;
  return false;
}

struct TemplateCase {
  const char* name;
  bool set;
  bool removed;
  // The article is part of the text, as the component's message reads "instantiate from an empty
  // template reference". The world's message has no article, so the test picks that word from
  // removed.
  const char* error;  // null: a copy is made
  friend void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }
};

class InstantiateFromReference : public ::testing::TestWithParam<TemplateCase> {};

// Each case copies by two routes, through the component and straight through the world. Both must
// agree on success or null, but only the component's route can name the component and its object
// in the log.
TEST_P(InstantiateFromReference, CopiesALiveTemplateAndNamesTheComponentOtherwise) {
  const TemplateCase& c = GetParam();
  TestWorld tw;
  GameObject& proto = tw.build(R"({"name": "Knife", "components": [{"type": "Thrower", "reloads": 2}]})");
  GameObject& holder = tw.build(R"({"name": "Holder", "position": [1, 0, 0]})");
  auto* t = tw.world().createObject("Hand").addComponent<Thrower>();
  if (c.set) t->original = &proto;
  // Comes after the assignment, so the reference did point at a live object before it was
  // destroyed; that is what sets this case apart from the empty one.
  if (c.removed) tw.world().destroyNow(proto);

  GameObject* copy = t->throwOne({3, 0, 0}, &holder);
  GameObject* direct = tw.world().instantiate(t->original, {3, 0, 0});
  if (!c.error) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &holder);
    // The position given is in world space: the holder stands at x = 1, so a position taken as
    // local would end up at 4.
    EXPECT_FLOAT_EQ(copy->transform().position().x, 3);
    EXPECT_EQ(copy->getComponent<Thrower>()->reloadsSeen(), 2);
    EXPECT_NE(direct, nullptr);
    return;
  }
  EXPECT_EQ(copy, nullptr);
  EXPECT_EQ(direct, nullptr);
  EXPECT_TRUE(logged(std::string("Thrower on 'Hand': instantiate from ") + c.error + " template reference"));
  EXPECT_TRUE(logged(std::string("instantiate: ") + (c.removed ? "destroyed" : "empty") + " template reference"));
}

// The names become parts of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, InstantiateFromReference,
                         ::testing::Values(TemplateCase{"live", true, false, nullptr},
                                           TemplateCase{"empty", false, false, "an empty"},
                                           TemplateCase{"destroyed", true, true, "a destroyed"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One pass for several types answers what getComponent answers for each: the
// first live component of that type or derived from it.
TEST(FirstComponents, AreWhatGetComponentFindsForEachType) {
  TestWorld tw;
  GameObject& o = tw.world().createObject("Mixed");
  auto* thrower = o.addComponent<Thrower>();
  auto* first = o.addComponent<HeavyLauncher>();
  auto* second = o.addComponent<HeavyLauncher>();
  // Asks again on each call, so it can be repeated after every removal. It only compares the two
  // lookups with each other; the checks on first and second below pin down which component is
  // right.
  auto expectAsGetComponent = [&](const char* when) {
    SCOPED_TRACE(when);
    // Unlisted gives null here, where adding it as a component would stop the program.
    auto [launcher, t, heavy, unlisted] = o.firstComponents<Launcher, Thrower, HeavyLauncher, Unlisted>();
    EXPECT_EQ(launcher, o.getComponent<Launcher>());
    EXPECT_EQ(t, o.getComponent<Thrower>());
    EXPECT_EQ(heavy, o.getComponent<HeavyLauncher>());
    EXPECT_EQ(unlisted, nullptr);
  };
  expectAsGetComponent("all there");
  EXPECT_EQ(std::get<0>(o.firstComponents<Launcher>()), first);
  // The component goes at once, so the next lookup must already pass over it and find second, for
  // the base type as well as for HeavyLauncher.
  tw.world().destroyNow(*first);
  expectAsGetComponent("the first launcher removed");
  EXPECT_EQ(std::get<0>(o.firstComponents<Launcher>()), second);
  tw.world().destroyNow(*thrower);
  expectAsGetComponent("the thrower removed");
}

}  // namespace
}  // namespace tb::test
