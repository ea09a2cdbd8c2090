#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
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

// The sweep is left out while no collider has sensor fixtures: however the
// thin trigger came to be one (built so, switched to it, switched off and on
// again, or with other colliders gone), a knife that is on neither side of it
// at the end of a step must still meet it.
TEST(FastBodies, AThinTriggerIsMetHoweverItBecameOne) {
  struct Case {
    const char* name;
    bool builtAsTrigger;
    std::function<void(PhysicsFixture&, GameObject& thin)> before;  // before the throw
  };
  const Case cases[] = {
      {"built as a trigger", true, [](PhysicsFixture&, GameObject&) {}},
      {"switched to a trigger", false,
       [](PhysicsFixture& f, GameObject& thin) {
         f.steps(1);
         thin.getComponent<BoxCollider2D>()->isTrigger = true;
       }},
      {"switched off and on", true,
       [](PhysicsFixture& f, GameObject& thin) {
         thin.getComponent<BoxCollider2D>()->setEnabled(false);
         f.steps(1);
         thin.getComponent<BoxCollider2D>()->setEnabled(true);
       }},
      {"other colliders gone", true,
       [](PhysicsFixture& f, GameObject&) {
         GameObject& other = f.build(R"({"name": "Other", "position": [20, 0], "components": [
           {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "BoxCollider2D"}]})");
         f.steps(1);
         f.tw.world().destroy(other);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsFixture f;
    GameObject& thin = f.build(std::string(R"({"name": "Thin", "tag": "Thin", "position": [0.03, 2],
      "components": [{"type": "BoxCollider2D", "size": [1, 0.02], "isTrigger": )") +
                               (c.builtAsTrigger ? "true" : "false") + "}]}");
    GameObject& knife = f.build(R"({"name": "Knife", "tag": "Knife", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0, "bullet": true},
      {"type": "BoxCollider2D", "size": [0.08, 0.1]}, {"type": "ContactProbe"}]})");
    c.before(f, thin);
    knife.getComponent<Rigidbody2D>()->setVelocity({0, 40});
    f.steps(20);
    int met = 0;
    for (const auto& h : knife.getComponent<ContactProbe>()->hits) met += h.trigger && h.otherTag == "Thin";
    EXPECT_EQ(met, 1);
  }
}

}  // namespace
}  // namespace tb::test
