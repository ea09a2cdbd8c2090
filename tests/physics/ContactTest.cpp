/*
 * Checks the contact hooks that colliders send after a physics step: which object hears which, how
 * often, and what happens when a hook changes the world it was called from. Each test places
 * objects in a PhysicsFixture, lets them meet over a number of steps and reads the hits stored by
 * a ContactProbe. Hooks may switch colliders off, destroy objects or move them under a new parent,
 * so the tests also fix what later pairs of the same step may still report.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "tests/physics/ContactProbe.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::test {
namespace {

TEST(Contacts, TriggerAndSolidEnterOnceAfterTheStep) {
  PhysicsFixture f({0, -9.81f});
  GameObject& ground = f.build(R"({"name": "Ground", "tag": "Ground",
    "components": [{"type": "BoxCollider2D", "size": [10, 1]}, {"type": "ContactProbe"}]})");
  f.build(R"({"name": "Zone", "tag": "Zone", "position": [0, 1.5],
    "components": [{"type": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true}]})");
  GameObject& ball = f.build(R"({"name": "Ball", "tag": "Ball", "position": [0, 3],
    "components": [{"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}, {"type": "ContactProbe"}]})");
  auto* probe = ball.getComponent<ContactProbe>();
  auto* rb = ball.getComponent<Rigidbody2D>();
  std::vector<Vec2> bodyAtHook;
  // Notes where the body is while the hook runs. It must match the transform position in the hit,
  // which holds only if transforms are written before hooks are sent.
  probe->onHit = [&](ContactProbe&, const Contact&) { bodyAtHook.push_back(rb->position()); };
  f.steps(200);
  ASSERT_EQ(probe->count(true), 1);
  ASSERT_EQ(probe->count(false), 1) << "a resting contact began once";
  EXPECT_EQ(probe->hits[0].otherTag, "Zone");
  // The order follows the fall from y = 3: the zone spans 1.25 to 1.75, and the ground's top is at
  // 0.5.
  EXPECT_EQ(probe->hits[1].otherTag, "Ground");
  EXPECT_EQ(probe->hits[1].otherObject, ground.handle());
  for (std::size_t i = 0; i < probe->hits.size(); ++i) {
    EXPECT_GE(probe->hits[i].step, 1u);
    EXPECT_EQ(Vec2(probe->hits[i].ownPosition), bodyAtHook[i]) << "dispatched after the write-back";
  }
  auto* groundProbe = ground.getComponent<ContactProbe>();
  ASSERT_EQ(groundProbe->hits.size(), 1u) << "the static side hears it too";
  EXPECT_EQ(groundProbe->hits[0].otherTag, "Ball");
  // The ball passes through the trigger and rests on the ground: 0.5 for the top plus its radius
  // of 0.5.
  EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.05f);
}

TEST(Contacts, LayerChangeTakesEffectAtTheNextStep) {
  PhysicsFixture f({0, -9.81f});
  PhysicsSettings s;
  s.setCollide(8, 0, false);
  f.physics().setSettings(s);
  f.build(R"({"name": "Ground", "components": [{"type": "BoxCollider2D", "size": [10, 1]}]})");
  GameObject& piece = f.build(R"({"name": "Piece", "position": [0, 2],
    "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})");
  GameObject& other = f.build(R"({"name": "Other", "layer": 8, "position": [3, 2],
    "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.5, 0.5]}]})");
  f.steps(100);
  // Half the ground's height plus half the box: 0.5 + 0.25 = 0.75.
  EXPECT_NEAR(piece.transform().position().y, 0.75f, 0.05f) << "layer 0 rests on the ground";
  EXPECT_LT(other.transform().position().y, -5.0f) << "layer 8 falls through it";
  // The piece is already resting when its layer changes, so the existing contact has to be given
  // up too. In 30 steps, 0.6 s, it falls about 1.77 and ends near -1.
  piece.setLayer(8);
  f.steps(30);
  EXPECT_LT(piece.transform().position().y, 0.0f);
}

// A trigger circle that rises through two trigger regions lying at the same place. The regions
// start at y = 0.8 and the circle's top at 0.2, so at speed 5 it enters both in the same step,
// after about 0.12 s. That gives two pairs waiting for their hooks at once.
struct CrossingRegions {
  PhysicsFixture f;
  GameObject* mover;
  std::vector<GameObject*> regions;
  CrossingRegions() {
    mover = &f.build(R"({"name": "Mover", "tag": "Mover", "components": [{"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true}, {"type": "ContactProbe"}]})");
    for (const char* name : {"R1", "R2"})
      regions.push_back(&f.build(std::string(R"({"name": ")") + name + R"(", "position": [0, 1],
        "components": [{"type": "BoxCollider2D", "size": [2, 0.4], "isTrigger": true}, {"type": "ContactProbe"}]})"));
    mover->getComponent<Rigidbody2D>()->setVelocity({0, 5});
  }
  int regionHits() const {
    int n = 0;
    for (GameObject* r : regions) n += static_cast<int>(r->getComponent<ContactProbe>()->hits.size());
    return n;
  }
};

TEST(Contacts, NoHookAfterAColliderIsSwitchedOff) {
  CrossingRegions s;
  // Both regions are entered in the same step; the first hook switches the other region off.
  for (GameObject* r : s.regions)
    r->getComponent<ContactProbe>()->onHit = [&s, r](ContactProbe&, const Contact&) {
      for (GameObject* other : s.regions)
        if (other != r) other->getComponent<BoxCollider2D>()->setEnabled(false);
    };
  s.f.steps(60);
  // Whichever region is served first silences the other, so the sum is 1 without relying on the
  // order. The mover likewise hears only the pair that was left.
  EXPECT_EQ(s.regionHits(), 1);
  EXPECT_EQ(s.mover->getComponent<ContactProbe>()->hits.size(), 1u);

  // Here the mover's collider is off before the first step, so no pair may begin at all.
  CrossingRegions off;
  off.mover->getComponent<CircleCollider2D>()->setEnabled(false);
  off.f.steps(60);
  EXPECT_EQ(off.regionHits(), 0);
  EXPECT_TRUE(off.mover->getComponent<ContactProbe>()->hits.empty());
}

TEST(Contacts, NoHookAfterTheObjectIsRemoved) {
  CrossingRegions s;
  // Once the mover is destroyed its pointers dangle. The handle can still be looked up, and the
  // hits are counted in a local variable because the probe goes with its object.
  Handle mover = s.mover->handle();
  auto* moverProbe = s.mover->getComponent<ContactProbe>();
  int moverHits = 0;
  moverProbe->onHit = [&](ContactProbe& p, const Contact&) {
    ++moverHits;
    EXPECT_FALSE(p.gameObject().isRemoved());
  };
  for (GameObject* r : s.regions)
    r->getComponent<ContactProbe>()->onHit = [&](ContactProbe& p, const Contact& c) {
      // The lookup gives null for an object that is gone, so the hook destroys the mover only if
      // it still exists.
      if (GameObject* o = p.world().object(c.otherObject)) p.world().destroyNow(*o);
    };
  s.f.steps(60);
  EXPECT_EQ(s.f.tw.world().object(mover), nullptr);
  EXPECT_EQ(s.regionHits(), 1) << "the second pair's mover is gone";
  // The mover's own hook may run before or after the region's hook that destroys it, so 1 and 0
  // are both right.
  EXPECT_LE(moverHits, 1);
}

// A collider whose shapes change with a scale keeps its contacts: what it
// touched before begins once, and what it grows to reach begins then. Its
// own body's scale, its object's without a body, and a child's on its
// parent's body.
TEST(Contacts, AGrowingColliderKeepsItsContactsAndReachesFurther) {
  constexpr const char* grower =
      R"({"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "ContactProbe"})";
  struct Case {
    const char* what;
    std::string json;
    bool child;  // the collider is on the object's first child, which is scaled
  };
  const Case cases[] = {
      {"its own body",
       std::string(R"({"name": "G", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, )") + grower + "]}",
       false},
      {"no body", std::string(R"({"name": "G", "components": [)") + grower + "]}", false},
      {"its parent's body",
       std::string(R"({"name": "G", "components": [{"type": "Rigidbody2D", "gravityScale": 0}],
         "children": [{"name": "Rim", "components": [)") +
           grower + "]}]}",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsFixture f({0, 0});
    // Both targets have dynamic bodies, since Box2D makes no contact unless one side is dynamic,
    // and one of the growers has no body. Far is centred at 1.8 with a half width of 0.1, so its
    // near edge is at 1.7.
    for (const char* target :
         {R"({"name": "Near", "tag": "Near", "components": [{"type": "Rigidbody2D", "gravityScale": 0},
          {"type": "BoxCollider2D", "size": [0.2, 0.2]}]})",
          R"({"name": "Far", "tag": "Far", "position": [1.8, 0], "components": [
          {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [0.2, 0.2]}]})"})
      f.build(target);
    GameObject& g = f.build(c.json);
    GameObject& scaled = c.child ? *g.child(0) : g;
    auto* probe = scaled.getComponent<ContactProbe>();
    // The radius from 0.5 to 2 in 20 steps, then held.
    for (int i = 1; i <= 20; ++i) {
      // The radius after step i is 0.5 * (1 + 0.15 * i): 0.575 at first, 1.7 at i = 16 and 2 at i
      // = 20.
      scaled.transform().setLocalScale(Vec3(1.0f + 0.15f * float(i)));
      f.steps(1);
    }
    f.steps(10);
    // Exactly two hits: if new shapes replaced the old ones without keeping their contacts, Near
    // would begin again during the growth.
    ASSERT_EQ(probe->hits.size(), 2u);
    EXPECT_EQ(probe->hits[0].otherTag, "Near");
    EXPECT_EQ(probe->hits[1].otherTag, "Far");
    EXPECT_GE(probe->hits[1].step, 13u) << "reached once the radius passes 1.7";
  }
}

// A knife that sticks: its body goes, it becomes a child of the turning log,
// its collider joins the log's body, and the next knife meets a "Knife".
TEST(Contacts, StuckKnifeJoinsTheTurningLogAndReportsItsOwnTag) {
  PhysicsFixture f;
  GameObject& log = f.build(R"({"name": "Log", "tag": "Trunk", "position": [0, 3],
    "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "CircleCollider2D", "radius": 1}]})");
  const char* knifeJson = R"({"name": "Knife", "tag": "Knife", "position": [0, -2], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0, "bullet": true},
    {"type": "BoxCollider2D", "size": [0.1, 0.6]}, {"type": "ContactProbe"}]})";
  // The tag check matters later: the stuck knife is hit by the second one and must not run this
  // again, when its Rigidbody2D is gone. The knife keeps its world position under the log, as the
  // checks on its height need.
  auto stick = [&](ContactProbe& p, const Contact& c) {
    if (c.otherTag != "Trunk") return;
    auto* rb = p.getComponent<Rigidbody2D>();
    rb->setVelocity({0, 0});
    p.world().destroy(*rb);
    p.transform().setParent(&log.transform());
  };
  GameObject& first = f.build(knifeJson);
  first.getComponent<ContactProbe>()->onHit = stick;
  first.getComponent<Rigidbody2D>()->setVelocity({0, 30});
  f.steps(20);
  ASSERT_EQ(first.parent(), &log);
  ASSERT_EQ(first.getComponent<Rigidbody2D>(), nullptr);
  auto* blade = first.getComponent<BoxCollider2D>();
  EXPECT_EQ(blade->attachedRigidbody(), log.getComponent<Rigidbody2D>());
  const Vec3 stuck = first.transform().position();
  // The log's lowest point is y = 2 and the knife reaches 0.3 above its centre, so it should stop
  // near 1.7.
  EXPECT_LT(stuck.y, 2.0f) << "stopped at the log, not through it";
  EXPECT_GT(stuck.y, 1.5f);

  for (int i = 0; i < 90; ++i) {  // half a turn by game code
    log.transform().rotate({0, 0, 2});
    f.steps(1);
  }
  const Vec3 turned = first.transform().position();
  EXPECT_NEAR(turned.x, 0, 1e-3f);
  // The log's centre is at y = 3, so a half turn mirrors the height around it: a knife stuck at
  // 1.7 ends at 4.3.
  EXPECT_NEAR(turned.y - 3, 3 - stuck.y, 1e-3f) << "the stuck knife went round with the log";
  // The second half turn brings the stuck knife back to the bottom, into the path of the next one.
  for (int i = 0; i < 90; ++i) {
    log.transform().rotate({0, 0, 2});
    f.steps(1);
  }

  GameObject& second = f.build(knifeJson);
  auto* probe = second.getComponent<ContactProbe>();
  second.getComponent<Rigidbody2D>()->setVelocity({0, 30});
  f.steps(20);
  ASSERT_FALSE(probe->hits.empty());
  // The blade's shape now belongs to the log's body, yet the contact must name the object that
  // owns the collider, not the one that owns the body.
  EXPECT_EQ(probe->hits[0].otherTag, "Knife");
  EXPECT_EQ(probe->hits[0].otherObject, first.handle());
  ASSERT_FALSE(first.getComponent<ContactProbe>()->hits.empty());
  // The last hit is read because the first knife's earlier hits include the one with the log.
  EXPECT_EQ(first.getComponent<ContactProbe>()->hits.back().otherTag, "Knife")
      << "the stuck knife's own object hears it";
}

}  // namespace
}  // namespace tb::test
