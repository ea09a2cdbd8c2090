#include <gtest/gtest.h>

#include "tests/physics/ContactProbe.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::test {
namespace {

// A thrown knife travels up to 0.8 units a step: it must meet a trigger far
// thinner than that, and stop at a log (or, as a trigger, be told of it).
TEST(FastBodies, KnifeNeverMissesAThinTriggerNorTunnelsThroughALog) {
  for (float speed : {25.0f, 32.0f, 40.0f})
    for (bool knifeIsTrigger : {false, true}) {
      SCOPED_TRACE(testing::Message() << "speed " << speed << (knifeIsTrigger ? ", trigger knife" : ", solid knife"));
      PhysicsFixture f;
      f.build(R"({"name": "Thin", "tag": "Thin", "position": [0.03, 2.37],
        "components": [{"type": "BoxCollider2D", "size": [1, 0.02], "isTrigger": true}]})");
      f.build(R"({"name": "Log", "tag": "Trunk", "position": [0, 6],
        "components": [{"type": "BoxCollider2D", "size": [2, 0.3]}]})");
      GameObject& knife = f.build(std::string(R"({"name": "Knife", "tag": "Knife", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0, "bullet": true},
        {"type": "BoxCollider2D", "size": [0.08, 0.5], "isTrigger": )") +
                                  (knifeIsTrigger ? "true" : "false") + R"(}, {"type": "ContactProbe"}]})");
      knife.getComponent<Rigidbody2D>()->setVelocity({0, speed});
      f.steps(40);
      auto* probe = knife.getComponent<ContactProbe>();
      int thin = 0, log = 0;
      for (const auto& h : probe->hits) {
        thin += h.otherTag == "Thin";
        log += h.otherTag == "Trunk";
      }
      EXPECT_EQ(thin, 1);
      EXPECT_EQ(log, 1);
      if (!knifeIsTrigger) {
        EXPECT_LT(knife.transform().position().y, 6.0f - 0.15f - 0.25f + 0.02f);
      }
    }
}

}  // namespace
}  // namespace tb::test
