#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/Outline.h"

namespace tb::test {
namespace {

float area(const std::vector<Vec2>& p) {
  float a = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return a * 0.5f;
}

std::vector<Vec2> regular(int n, float r) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({r * std::cos(t), r * std::sin(t)});
  }
  return p;
}

TEST(Outline, RefusesWhatBox2DWouldAssertOn) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    const char* error;  // a part of the message; empty when accepted
  };
  const std::vector<Case> cases = {
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, ""},
      {"clockwise square with a point on an edge", {{0, 0}, {0, 1}, {0.5f, 1}, {1, 1}, {1, 0}}, ""},
      {"two points", {{0, 0}, {1, 0}}, "at least 3 distinct points, got 2"},
      {"repeated points", {{0, 0}, {0, 0}, {1, 1}, {1.001f, 1.001f}}, "at least 3 distinct points, got 2"},
      {"collinear", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "on one line"},
      {"concave", {{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}}, "concave"},
      {"not a number", {{0, 0}, {1, 0}, {NAN, 1}}, "finite"},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<Vec2>> pieces;
    std::string error = convexPieces(c.points, pieces);
    if (*c.error == 0) {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(pieces.size(), 1u) << c.name;
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
      EXPECT_TRUE(pieces.empty()) << c.name;
    }
  }
}

TEST(Outline, PointsWithinTheWeldDistanceAreOne) {
  // A triangle with one more point just beyond a corner, along an edge: the
  // two are one point exactly when their distance is under kOutlineWeld,
  // else the far one is the corner and the near one lies on an edge.
  const Vec2 corners[] = {{1, 0}, {0, 1}};
  const Vec2 directions[] = {{1, 0}, {0, 1}};
  for (int c = 0; c < 2; ++c)
    for (float d : {0.001f, 0.0049f, 0.004999f, 0.005f, 0.0050001f, 0.005004f, 0.00501f, 0.006f, 0.1f}) {
      const Vec2 corner = corners[c];
      const Vec2 beyond = corner + directions[c] * d;
      const bool welded = glm::length(beyond - corner) < kOutlineWeld;
      std::vector<std::vector<Vec2>> pieces;
      ASSERT_EQ(convexPieces(std::vector<Vec2>{{0, 0}, {1, 0}, {0, 1}, beyond}, pieces), "") << d;
      ASSERT_EQ(pieces.size(), 1u);
      const auto& hull = pieces[0];
      ASSERT_EQ(hull.size(), 3u) << d;
      EXPECT_EQ(std::find(hull.begin(), hull.end(), corner) != hull.end(), welded) << c << " at " << d;
      EXPECT_EQ(std::find(hull.begin(), hull.end(), beyond) != hull.end(), !welded) << c << " at " << d;
    }
}

TEST(Outline, LargeConvexOutlineIsCutIntoPiecesOfAtMostEight) {
  for (int n : {8, 9, 14, 15, 40}) {
    std::vector<Vec2> outline = regular(n, 1.0f);
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_EQ(convexPieces(outline, pieces), "") << n;
    float total = 0;
    for (const auto& p : pieces) {
      EXPECT_GE(p.size(), 3u);
      EXPECT_LE(p.size(), static_cast<std::size_t>(kMaxOutlinePoints));
      EXPECT_GT(area(p), 0) << "pieces are counter-clockwise";
      total += area(p);
    }
    EXPECT_NEAR(total, std::abs(area(outline)), 1e-4f) << n;
  }
}

TEST(Outline, RepeatedOutlinesGetTheFreshAnswerToTheBit) {
  // More outlines than the cache holds, each asked twice in a row and again
  // after the others pushed it out; and outlines differing only in the sign
  // of a zero, which a cut keeps apart.
  std::vector<std::vector<Vec2>> outlines;
  for (int n = 3; n < 40; ++n) outlines.push_back(regular(n, 0.5f + 0.01f * static_cast<float>(n)));
  outlines.push_back({{0.0f, 0}, {1, 0}, {0, 1}});
  outlines.push_back({{-0.0f, 0}, {1, 0}, {0, 1}});
  outlines.push_back({{0, 0}, {2, 0}, {2, 2}, {1, 0.5f}, {0, 2}});  // refused
  auto same = [](const std::vector<std::vector<Vec2>>& a, const std::vector<std::vector<Vec2>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].size() != b[i].size() || std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Vec2)) != 0)
        return false;
    return true;
  };
  std::vector<std::vector<std::vector<Vec2>>> first(outlines.size());
  std::vector<std::string> errors(outlines.size());
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < outlines.size(); ++i) {
      std::vector<std::vector<Vec2>> pieces{{{9, 9}}};  // stale content is replaced
      const std::string error = convexPieces(outlines[i], pieces);
      EXPECT_EQ(checkOutline(outlines[i]), error) << i;
      if (round == 0) {
        first[i] = pieces;
        errors[i] = error;
        continue;
      }
      EXPECT_EQ(error, errors[i]) << i;
      EXPECT_TRUE(same(pieces, first[i])) << i;
    }
  EXPECT_NE(errors.back(), "");
  // The corner at the origin comes first in both answers, with its own sign.
  EXPECT_FALSE(std::signbit(first[first.size() - 3][0][0].x));
  EXPECT_TRUE(std::signbit(first[first.size() - 2][0][0].x)) << "the -0 outline got the +0 outline's answer";
}

TEST(Outline, PolylineNeedsTwoSeparatePoints) {
  EXPECT_EQ(checkPolyline(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}}), "");
  EXPECT_NE(checkPolyline(std::vector<Vec2>{{0, 0}}).find("at least 2"), std::string::npos);
  EXPECT_NE(checkPolyline(std::vector<Vec2>{{0, 0}, {1, 0}, {1, 0}}).find("same point"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
