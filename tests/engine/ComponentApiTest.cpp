// The component API as game code uses it: programmer errors that stop the
// program with what to fix, and the forms that keep a component safe.

#include <gtest/gtest.h>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class Unlisted : public Component {};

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
