// The component API as game code uses it: programmer errors that stop the
// program with what to fix, and the forms that keep a component safe.

#include <gtest/gtest.h>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class Unlisted : public Component {};

// A component as game code writes one: scene configuration public, working
// state and operations private, listed once through TB_REFLECTED.
class Thrower : public Component {
 public:
  ObjectRef original;
  int reloadsSeen() const { return reloads; }

 private:
  TB_REFLECTED(Thrower);
  void Reload() { ++reloads; }
  void Aim(int degrees) { aim = degrees; }
  int reloads = 0;
  int aim = 0;
};

}  // namespace
}  // namespace tb::test

using tb::test::Thrower;
TB_COMPONENT(Thrower) {
  r.field("original", &Thrower::original)
      .field("reloads", &Thrower::reloads)
      .field("aim", &Thrower::aim)
      .op("Reload", &Thrower::Reload)
      .op("Aim", &Thrower::Aim);
}

namespace tb::test {
namespace {

TEST(ReflectedPrivates, AreReadCopiedDumpedAndCalledByName) {
  TestWorld tw;
  GameObject& o = tw.build(R"({"name": "T", "components": [{"type": "Thrower", "reloads": 4, "aim": 30}]})");
  auto* t = o.getComponent<Thrower>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->reloadsSeen(), 4);
  t->type().findOp("Reload")->call(*t, Value());
  EXPECT_EQ(t->reloadsSeen(), 5);
  GameObject* copy = tw.world().instantiate(o, {0, 0, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getComponent<Thrower>()->reloadsSeen(), 5);
  Value fields = t->type().dumpFields(*t);
  EXPECT_EQ(fields.find("aim")->asInt(), 30);
}

using ComponentApiDeath = ::testing::Test;

TEST_F(ComponentApiDeath, ATypeWithoutAReflectionListStopsNamingTheType) {
  EXPECT_DEATH(typeOf<Unlisted>(),
               "typeOf<tb::test::.*Unlisted>\\(\\): the type has no reflection list; add "
               "TB_COMPONENT\\(Unlisted\\)");
  TestWorld tw;
  GameObject& o = tw.world().createObject("O");
  EXPECT_DEATH(o.addComponent<Unlisted>(), "Unlisted>\\(\\): the type has no reflection list");
}

}  // namespace
}  // namespace tb::test
