// The knife-throw bot's estimate of the log's angle: its quick gap tests turn
// most frames down on it, trusting it to stay within 1e-4 degrees of the
// angle eulerOf gives (the exact tests' input).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/bots/KnifeBot.h"
#include "engine/base/Math.h"

namespace tb::test {
namespace {

double offWholeTurns(double degrees) { return degrees - 360.0 * std::round(degrees / 360.0); }

void expectClose(const Quat& q, const char* what, double at) {
  const double exact = eulerOf(q).z;
  EXPECT_LT(std::fabs(offWholeTurns(KnifeBot::estimatedDegrees(q) - exact)), 1e-4) << what << " " << at;
}

TEST(KnifeBotEstimate, StaysWithinItsBoundOfEulerOfForEveryTurnAboutZ) {
  // A fine sweep, and the turns where the estimate's ranges meet and where angles wrap.
  for (int i = -36000; i <= 36000; i += 7) expectClose(quatFromEuler(Vec3(0, 0, i * 0.01f)), "set", i * 0.01);
  for (float edge : {-180.f, -90.f, 0.f, 15.f, 30.f, 45.f, 60.f, 90.f, 135.f, 180.f, 270.f, 360.f})
    for (float d : {-1e-3f, -1e-6f, 0.f, 1e-6f, 1e-3f})
      expectClose(quatFromEuler(Vec3(0, 0, edge + d)), "edge", edge + d);
  // A log's rotation is its turns of every frame multiplied up, no longer quite of unit length.
  Quat q(1, 0, 0, 0);
  for (int frame = 0; frame < 20000; ++frame) {
    q = q * quatFromEuler(Vec3(0, 0, 0.5f + 7.0f * std::sin(frame * 0.01f)));
    expectClose(q, "turned", frame);
  }
}

TEST(KnifeBotEstimate, LeavesATiltedRotationToTheExactPath) {
  EXPECT_TRUE(std::isnan(KnifeBot::estimatedDegrees(quatFromEuler(Vec3(1, 0, 30)))));
  EXPECT_TRUE(std::isnan(KnifeBot::estimatedDegrees(quatFromEuler(Vec3(0, 2, 30)))));
}

}  // namespace
}  // namespace tb::test
