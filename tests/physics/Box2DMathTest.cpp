/*
 * Holds withinHalfTurn to std::remainder over a full turn, bit for bit, for both signs of each
 * case.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics/Box2DMath.h"

namespace tb::test {
namespace {

TEST(Box2DMath, HalfTurnDifferenceIsRemainderToTheBit) {
  constexpr float turn = 2.0f * kPhysicsPi;
  // Rounding shows at the ties, so half a turn, one and a half turns and the floats next to a
  // limit are listed.
  const float cases[] = {0.0f,
                         -0.0f,
                         1e-30f,
                         0.5f,
                         kPhysicsPi,
                         std::nextafter(kPhysicsPi, 10.0f),
                         3.0f * kPhysicsPi / 2.0f,
                         turn,
                         std::nextafter(turn, 0.0f),
                         1.25f * turn,
                         std::nextafter(1.25f * turn, 100.0f),
                         3.0f * kPhysicsPi,
                         40.0f,
                         1e9f,
                         INFINITY,
                         NAN};
  for (float c : cases)
    for (float d : {c, -c}) {
      const float want = std::remainder(d, turn);
      const float got = withinHalfTurn(d);
      // Infinity and NaN have no remainder; any NaN will do, whatever its bits.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << d;
      } else {
        // Comparing bits also catches a lost sign on -0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << d << ": " << got;
      }
    }
}

}  // namespace
}  // namespace tb::test
