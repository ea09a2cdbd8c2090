// Finding a world's modules by type: by the module's own type and by a base
// it derives from, the same on every later lookup, and per world.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class BaseProbeModule : public Module {};
class DerivedProbeModule : public BaseProbeModule {};
class OtherProbeModule : public Module {};

TEST(ModuleLookup, FindsByOwnTypeAndByBaseEveryTimeAndOnlyInItsWorld) {
  TestWorld withDerived, withBase;
  DerivedProbeModule& derived = withDerived.world().module<DerivedProbeModule>();
  BaseProbeModule& base = withBase.world().module<BaseProbeModule>();
  for (int lookup = 0; lookup < 2; ++lookup) {  // the second answers from what the first learned
    SCOPED_TRACE(lookup);
    EXPECT_EQ(withDerived.world().findModule<DerivedProbeModule>(), &derived);
    EXPECT_EQ(withDerived.world().findModule<BaseProbeModule>(), &derived);
    EXPECT_EQ(withDerived.world().findModule<OtherProbeModule>(), nullptr);
    EXPECT_EQ(withBase.world().findModule<BaseProbeModule>(), &base);
    EXPECT_EQ(withBase.world().findModule<DerivedProbeModule>(), nullptr);
  }
  // Created on first use, then found like the rest.
  OtherProbeModule& other = withBase.world().module<OtherProbeModule>();
  EXPECT_EQ(withBase.world().findModule<OtherProbeModule>(), &other);
  EXPECT_EQ(withBase.world().findModule<BaseProbeModule>(), &base);
}

}  // namespace
}  // namespace tb::test
