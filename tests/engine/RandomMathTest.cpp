/*
 * Checks random draws, interpolation, Euler angles and ISO date parsing against fixed values,
 * limits and reference formulas. The random tests seed their own generators, so their runs repeat
 * exactly.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"

namespace tb {
namespace {

TEST(RandomDraws, IntegerFromFirstBoundTowardSecondInEitherOrder) {
  Random r(7);
  std::set<int> up, down;
  // Four values and 2000 draws make it practically impossible to miss one, so the sets show
  // exactly which values can come up.
  for (int i = 0; i < 2000; ++i) {
    up.insert(r.range(0, 4));
    down.insert(r.range(3, -1));
  }
  EXPECT_EQ(up, (std::set<int>{0, 1, 2, 3}));    // first included, second excluded
  EXPECT_EQ(down, (std::set<int>{0, 1, 2, 3}));  // 3 included, -1 excluded
  // Equal bounds leave an empty span, and the result is the bound itself.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(-300, -299), -300);
}

TEST(RandomDraws, FloatIncludesBothEnds) {
  // The largest 24-bit input has to give the upper bound exactly, so the end is reachable and
  // rounding does not push past it.
  EXPECT_EQ(Random::mapToRange(0, 2.2f, 7.2f), 2.2f);
  EXPECT_EQ(Random::mapToRange(0xFFFFFF, 2.2f, 7.2f), 7.2f);
  Random r(1);
  for (int i = 0; i < 10000; ++i) {
    float f = r.range(2.2f, 7.2f);
    ASSERT_GE(f, 2.2f);
    ASSERT_LE(f, 7.2f);
  }
}

TEST(RandomDraws, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.range(0, 1000);
    EXPECT_EQ(x, b.range(0, 1000));
    // Two seeds may agree on single draws by chance, so one difference in the whole run is enough.
    differs = differs || x != c.range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(MathHelpers, LerpClampsVectorEqualityHasTolerance) {
  EXPECT_EQ(lerp(0.0f, 10.0f, 0.5f), 5.0f);
  EXPECT_EQ(lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
  // The tolerance lies between the two distances: 5e-6 counts as equal and 2e-5 does not.
  EXPECT_TRUE(approxEqual(Vec3(0), Vec3(5e-6f, 0, 0)));
  EXPECT_FALSE(approxEqual(Vec3(0), Vec3(2e-5f, 0, 0)));
}

TEST(MathHelpers, EulerRoundTripsAndZOnlyIsExact) {
  // Compared without tolerance, because a turn about z alone must come back exactly. The mixed
  // angles further down may be off by 1e-3.
  EXPECT_EQ(eulerOf(quatFromEuler({0, 0, 90})).z, 90.0f);
  // Angles come back as positive turns, so -40 reads as 320.
  EXPECT_NEAR(eulerOf(quatFromEuler({0, 0, -40})).z, 320.0f, 1e-4);
  Vec3 e = eulerOf(quatFromEuler({20, 30, 40}));
  EXPECT_NEAR(e.x, 20, 1e-3);
  EXPECT_NEAR(e.y, 30, 1e-3);
  EXPECT_NEAR(e.z, 40, 1e-3);
}

// A turn about z alone must give the same bits as the full product of three rotations, so a
// shortcut for it can't change results. The sweep over float patterns counts in 64 bits, since a
// 32-bit counter could never pass 0xffffffff and the loop would not end.
TEST(MathHelpers, AZOnlyTurnIsTheGeneralProductToTheBit) {
  auto general = [](Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    // The order matters: z is applied first, then x, then y.
    return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) * glm::angleAxis(r.z, Vec3(0, 0, 1));
  };
  auto expectSameBits = [&](Vec3 d) {
    const Quat a = quatFromEuler(d), b = general(d);
    for (int i = 0; i < 4; ++i) {
      // Both NaN (a non-finite angle) counts as the same: the product's NaNs
      // are what either path gives.
      if (std::isnan(a[i]) && std::isnan(b[i])) continue;
      // Compares bits, because == would treat 0 and -0 as equal and hide a lost sign.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a[i]), std::bit_cast<std::uint32_t>(b[i]))
          << d.x << " " << d.y << " " << d.z << " component " << i;
    }
  };
  // Covers signed zeros, the smallest subnormals, whole turns, infinity and NaN. The entries with
  // a zero or tiny x or y probe where a turn stops being about z alone.
  for (Vec3 d : {Vec3(0, 0, 0), Vec3(0, 0, -0.0f), Vec3(0, 0, 1.5f), Vec3(0, 0, -3.25f), Vec3(0, 0, 179.9f),
                 Vec3(0, 0, 180), Vec3(0, 0, -180), Vec3(0, 0, 360), Vec3(0, 0, -720.1f), Vec3(0, 0, 1e-45f),
                 Vec3(0, 0, -1e-45f), Vec3(0, 0, 3e38f), Vec3(0, 0, INFINITY), Vec3(0, 0, NAN), Vec3(-0.0f, 0, 7),
                 Vec3(0, -0.0f, -7), Vec3(1e-30f, 0, 5), Vec3(20, 30, 40)})
    expectSameBits(d);
  // Every sign and magnitude of z, spread over all float bit patterns.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 40'009)
    expectSameBits(Vec3(0, 0, std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
  // The turns a game makes: a hundredth of a degree apart over two turns either way.
  for (int i = -72'000; i <= 72'000; ++i) expectSameBits(Vec3(0, 0, static_cast<float>(i) * 0.01f));
}

TEST(DateTimes, ParseAndRoundTrip) {
  SystemTime t;
  ASSERT_TRUE(parseIso8601("2026-12-23T10:20:30.5Z", t));
  // The fraction is padded to seven digits, so .5 becomes .5000000.
  EXPECT_EQ(formatRoundTrip(t), "2026-12-23T10:20:30.5000000Z");
  // Two hours east of UTC, so 12:20:30 is stored as 10:20:30.
  ASSERT_TRUE(parseIso8601("2026-12-23T12:20:30+02:00", t));
  EXPECT_EQ(formatRoundTrip(t), "2026-12-23T10:20:30.0000000Z");
  for (const char* bad : {"", "2026-02-30T00:00", "2026-12-23 10:00", "2026-12-23T25:00", "2026-12-23T10:00Zjunk"})
    EXPECT_FALSE(parseIso8601(bad, t)) << bad;
}

}  // namespace
}  // namespace tb
