/*
 * Checks rigid bodies from the side of game code: when forces and impulses act, how transform
 * writes reach the bodies, how the write-back after a step sets the transforms again, and which
 * scene data is refused. The body tests build objects from JSON in a PhysicsFixture, run a number
 * of fixed steps and compare a Rigidbody2D with the Transform of its object. Expected numbers are
 * worked out from the step length, so the count of steps between a write and its check matters.
 * The tests of bad data and of the physics block run no step and look at the collected errors
 * instead.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/DataBlocks.h"
#include "engine/io/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "tests/physics/ContactProbe.h"
#include "tests/physics/PhysicsFixture.h"

namespace tb::test {
namespace {

// Seconds in one physics step. Expected velocities and positions are computed from it, so it has
// to agree with the step that PhysicsFixture runs, or the exact checks below fail.
constexpr float step = 0.02f;

TEST(Body, ForceActsOverOneStepImpulseAtOnce) {
  PhysicsFixture f;
  GameObject& a = f.build(R"({"name": "A", "components": [{"type": "Rigidbody2D", "mass": 2, "angularDrag": 0}]})");
  GameObject& b = f.build(R"({"name": "B", "components": [{"type": "Rigidbody2D", "mass": 2, "angularDrag": 0}]})");
  auto* ra = a.getComponent<Rigidbody2D>();
  auto* rb = b.getComponent<Rigidbody2D>();
  // Force 1300 on mass 2 over 0.02 s gives 1300 * 0.02 / 2 = 13 units a second, while the impulse
  // of 100 gives 100 / 2 = 50 with no step at all.
  ra->addForce({1300, 0});
  rb->addForce({100, 0}, ForceMode2D::Impulse);
  EXPECT_EQ(ra->velocity().x, 0.0f) << "a force waits for the step";
  EXPECT_FLOAT_EQ(rb->velocity().x, 50.0f) << "an impulse acts at once: impulse / mass";
  f.tw.frames(1, 0.01f);  // half a step: no physics yet, the force keeps waiting
  EXPECT_EQ(ra->velocity().x, 0.0f);
  f.steps(1);
  EXPECT_FLOAT_EQ(ra->velocity().x, 1300 * step / 2);
  f.steps(3);
  EXPECT_FLOAT_EQ(ra->velocity().x, 1300 * step / 2) << "the force acted over one step only";
  EXPECT_FLOAT_EQ(rb->velocity().x, 50.0f);
  // A torque turns the body the same way: over one step.
  ra->addTorque(10);
  f.steps(2);
  EXPECT_GT(ra->angularVelocity(), 0.0f);
  // Sampled once the torque has been used up. The spin can be compared exactly two steps later
  // only because angularDrag is 0 in the JSON.
  float w = ra->angularVelocity();
  f.steps(2);
  EXPECT_FLOAT_EQ(ra->angularVelocity(), w);
}

TEST(Body, AForceInTheFrameAKinematicBodyTurnsDynamicActsAtTheNextStep) {
  PhysicsFixture f;
  GameObject& k = f.build(
      R"({"name": "K", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 0.8, "gravityScale": 0}]})");
  auto* body = k.getComponent<Rigidbody2D>();
  f.steps(1);  // the body exists, kinematic
  // Type and force are written with no step between them. Box2D ignores a force on a body that is
  // not dynamic and clears pending forces when the type changes, so the type has to reach the
  // Box2D body before the force does. The result is 1300 * 0.02 / 0.8 = 32.5.
  body->bodyType = RigidbodyType2D::Dynamic;
  body->addForce({0, 1300});
  body->addTorque(5);
  f.steps(1);
  EXPECT_FLOAT_EQ(body->velocity().y, 1300 * step / 0.8f) << "the force was not dropped by the type change";
  EXPECT_GT(body->angularVelocity(), 0.0f);
  f.steps(2);
  EXPECT_FLOAT_EQ(body->velocity().y, 1300 * step / 0.8f) << "and acted over one step only";
}

TEST(Body, NoStepWhileTheTimeScaleIsZero) {
  PhysicsFixture f({0, -9.81f});
  GameObject& o = f.build(R"({"name": "O", "components": [{"type": "Rigidbody2D"}]})");
  auto* rb = o.getComponent<Rigidbody2D>();
  rb->setVelocity({1, 0});
  rb->addForce({0, 100});
  f.tw.world().time().timeScale = 0;
  // Counting steps, and not only looking at the pose, tells a pause apart from steps that ran and
  // moved nothing.
  const std::uint64_t before = f.physics().stepCount();
  f.steps(30);
  EXPECT_EQ(f.physics().stepCount(), before);
  EXPECT_EQ(o.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(rb->velocity(), Vec2(1, 0));
  f.tw.world().time().timeScale = 1;
  f.steps(1);
  EXPECT_EQ(f.physics().stepCount(), before + 1);
  // One step of force and gravity on a mass of 1: (100 - 9.81) * 0.02 = 1.8038. Had the force been
  // applied in each of the 30 paused steps, or dropped, this number would differ.
  EXPECT_FLOAT_EQ(rb->velocity().y, (100 - 9.81f) * step) << "the force waited through the pause";
  EXPECT_GT(o.transform().position().x, 0.0f);
}

TEST(Body, GameCodeMovesTeleportDynamicAndDriveKinematicBodies) {
  PhysicsFixture f;
  GameObject& d = f.build(R"({"name": "D", "components": [{"type": "Rigidbody2D"}]})");
  GameObject& k = f.build(R"({"name": "K", "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}]})");
  auto* rd = d.getComponent<Rigidbody2D>();
  auto* rk = k.getComponent<Rigidbody2D>();
  rd->setVelocity({1, 0});
  f.steps(1);
  // The dynamic body is placed at x = 5 first and then moves on with its speed of 1 for one step,
  // which ends at 5.02. The z of 2 has no counterpart in the 2D body, so the write-back must carry
  // it over from the transform.
  d.transform().setPosition({5, 5, 2});
  k.transform().setPosition({1, 0, 0});
  // A kinematic body is not teleported: it gets the velocity that covers the written move within
  // the step, here 2 / 0.02 = 100 degrees a second. That lets it push or carry what it touches.
  k.transform().rotate({0, 0, 2});
  f.steps(1);
  EXPECT_NEAR(rd->position().x, 5 + step, 1e-5f) << "teleported, keeping its velocity";
  EXPECT_NEAR(d.transform().position().z, 2, 1e-6f) << "write-back keeps z";
  EXPECT_NEAR(rk->position().x, 1, 1e-5f);
  EXPECT_NEAR(rk->rotation(), 2, 1e-3f);
  EXPECT_NEAR(rk->angularVelocity(), 100, 0.1f) << "driven over the step: 2 degrees in 0.02 s";
  EXPECT_NEAR(k.transform().position().x, 1, 1e-6f) << "the transform keeps what game code wrote";
  // A step with no new write. If the driving velocity were left in place, the body would turn on
  // to 4 degrees.
  f.steps(1);
  EXPECT_EQ(rk->angularVelocity(), 0.0f) << "not written since: the kinematic body stops";
  EXPECT_NEAR(rk->rotation(), 2, 1e-3f);

  // describe() puts a "body" object into the entry it is given. The ASSERT has to come before the
  // reads, since they go through the pointer that find() returned.
  Value entry = Value::object();
  rk->describe(entry);
  const Value* body = entry.find("body");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->find("type")->asString(), "Kinematic");
  EXPECT_EQ(body->find("velocity")->size(), 2u);
  EXPECT_EQ(body->find("angularVelocity")->asDouble(), 0.0);
}

TEST(Body, OwnDynamicBodyUnderAMovingParentIsDrivenByPhysics) {
  PhysicsFixture f;
  GameObject& parent = f.build(R"({"name": "P", "children": [
    {"name": "C", "position": [1, 0], "components": [{"type": "Rigidbody2D"}]}]})");
  GameObject& child = *parent.child(0);
  f.steps(2);
  // If the child followed its parent as a plain object does, its local (1, 0) would come out at
  // world (3, 1). The body stays at (1, 0), and the write-back has to change the child's local
  // pose to keep it there.
  parent.transform().setPosition({3, 0, 0});
  parent.transform().rotate({0, 0, 90});
  f.steps(1);
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5f);
  EXPECT_NEAR(child.transform().position().y, 0, 1e-5f);
  EXPECT_NEAR(child.getComponent<Rigidbody2D>()->position().x, 1, 1e-5f);
}

TEST(Body, WriteBackLeavesAStillBodyAloneAndPutsChildrenBackUnderTheirMovedParentBody) {
  PhysicsFixture f;
  GameObject& still = f.build(R"({"name": "Still", "components": [{"type": "Rigidbody2D"}]})");
  GameObject& parent = f.build(R"({"name": "P", "components": [{"type": "Rigidbody2D"}], "children": [
    {"name": "A", "position": [1, 0], "components": [{"type": "Rigidbody2D"}], "children": [
      {"name": "G", "position": [0, 1], "components": [{"type": "Rigidbody2D"}]}]},
    {"name": "B", "position": [-1, 0], "components": [{"type": "Rigidbody2D"}]}]})");
  GameObject& a = *parent.child(0);
  GameObject& b = *parent.child(1);
  GameObject& g = *a.child(0);
  f.steps(2);
  // The stamp is taken after two steps, when the first sync is over, so a later change of it can
  // only come from a write to this transform.
  const std::uint64_t stamp = still.transform().stamp();
  parent.getComponent<Rigidbody2D>()->setVelocity({5, 0});
  parent.getComponent<Rigidbody2D>()->setAngularVelocity(90);
  f.steps(3);
  // The body must still be awake, or the unchanged stamp would prove nothing more than that a
  // sleeping body is skipped.
  EXPECT_TRUE(still.getComponent<Rigidbody2D>()->isAwake());
  EXPECT_EQ(still.transform().stamp(), stamp) << "a body physics left in place keeps its transform untouched";
  // Three steps are 0.06 s: 5 * 0.06 = 0.3 along x and 90 * 0.06 = 5.4 degrees.
  EXPECT_NEAR(parent.transform().position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(parent.transform().eulerAngles().z, 5.4f, 0.05f);  // 90 degrees a second, a little damped
  // The bodies below stayed where they were: each transform is written again
  // against its parent's new pose, in the same write-back.
  struct Case {
    GameObject* o;
    Vec2 at;
  };
  for (const Case& c : {Case{&a, {1, 0}}, Case{&b, {-1, 0}}, Case{&g, {1, 1}}}) {
    EXPECT_NEAR(c.o->transform().position().x, c.at.x, 1e-5f) << c.o->name();
    EXPECT_NEAR(c.o->transform().position().y, c.at.y, 1e-5f) << c.o->name();
    EXPECT_NEAR(c.o->transform().eulerAngles().z, 0, 1e-3f) << c.o->name();
  }
  // The world x of A is still 1 and the parent is at 0.3, which leaves 0.7. The parent's turn of
  // 5.4 degrees shortens it to 0.7 * cos(5.4) = 0.697, hence the wide tolerance.
  EXPECT_NEAR(a.transform().localPosition().x, 0.7f, 1e-2f);
  // The body that was left alone must still be written back as soon as it moves: 5 * 0.02 = 0.1.
  still.getComponent<Rigidbody2D>()->setVelocity({0, 5});
  f.steps(1);
  EXPECT_NEAR(still.transform().position().y, 0.1f, 1e-5f);
}

// The write-back goes parents first whatever order the bodies came in: here
// each body is made before its parent, in chains of a few bodies, of more,
// and deeper than the depths the write-back counts at once.
TEST(Body, WriteBackPutsChainsOfBodiesMadeChildFirstBackUnderTheirMovedParents) {
  for (int length : {3, 12, 20}) {
    PhysicsFixture f;
    std::vector<GameObject*> chain;  // chain[0] is the deepest
    for (int i = 0; i < length; ++i)
      chain.push_back(&f.build(R"({"name": "L", "components": [{"type": "Rigidbody2D"}]})"));
    // Each link hangs one unit along x from the next, so chain[i] stands at x = length - 1 - i and
    // the last element is the root. With length 3 the deepest is at x = 2.
    for (int i = 0; i + 1 < length; ++i) {
      chain[i]->transform().setParent(&chain[i + 1]->transform(), false);
      chain[i]->transform().setLocalPosition({1, 0, 0});
    }
    // Lets the bodies take over the poses just given to the transforms, before the root starts to
    // move.
    f.steps(1);
    chain.back()->getComponent<Rigidbody2D>()->setVelocity({5, 0});
    chain.back()->getComponent<Rigidbody2D>()->setAngularVelocity(90);
    f.steps(3);
    for (int i = 0; i < length; ++i) {
      const Vec2 body = chain[i]->getComponent<Rigidbody2D>()->position();
      EXPECT_NEAR(chain[i]->transform().position().x, body.x, 1e-4f) << length << " " << i;
      EXPECT_NEAR(chain[i]->transform().position().y, body.y, 1e-4f) << length << " " << i;
    }
    // Only the root was given a velocity, so the deepest body must not have moved. A write against
    // a parent's old pose would carry it along, and the error would grow with the depth.
    EXPECT_NEAR(chain.front()->transform().position().x, length - 1, 1e-4f) << length;
  }
}

TEST(Body, FixturesOfAStillBodyGiveTheMassOfASpinningOnesToTheBit) {
  // A body that does not spin has its mass measured once after all of its
  // fixtures; a spinning one at every fixture. Both end with the same mass
  // data, and the still body's velocity is left as it was.
  PhysicsFixture f;
  // Layers 8 and 9 ignore each other, and with no gravity nothing else changes the velocities that
  // are compared at the end.
  PhysicsSettings apart;  // at one pose, so that their shapes are the same to the bit, but never touching
  apart.gravity = {0, 0};
  apart.setCollide(8, 9, false);
  f.physics().setSettings(apart);
  const char* json = R"({"name": "B", "position": [2, 1], "rotation": [0, 0, 30], "components": [
    {"type": "Rigidbody2D", "mass": 3, "angularDrag": 0}]})";
  GameObject& still = f.build(json);
  GameObject& spinning = f.build(json);
  still.setLayer(8);
  spinning.setLayer(9);
  std::vector<Vec2> outline;  // 12 corners, off centre: two pieces, a centre of mass away from the origin
  // Corners 30 degrees apart on an ellipse around (1.5, 0.5) with half axes 1 and 0.6. A Box2D
  // polygon holds at most 8 corners by default, so 12 of them need more than one fixture.
  for (int i = 0; i < 12; ++i) {
    const float t = 6.2831853f * static_cast<float>(i) / 12.0f;
    outline.push_back({1.5f + std::cos(t), 0.5f + 0.6f * std::sin(t)});
  }
  for (GameObject* o : {&still, &spinning}) o->addComponent<PolygonCollider2D>()->points = outline;
  still.getComponent<Rigidbody2D>()->setVelocity({3, -2});
  spinning.getComponent<Rigidbody2D>()->setAngularVelocity(90);
  f.tw.frames(1, 0.005f);  // no step yet: the bodies get their fixtures at the next one
  // Finds the Box2D body of an object through its user data, which holds the address of the
  // Rigidbody2D. Gives null when no body carries that address, so the result is asserted before
  // use.
  auto bodyOf = [&](GameObject& o) -> b2Body* {
    for (b2Body* b = f.physics().box2d().GetBodyList(); b; b = b->GetNext())
      if (b->GetUserData().pointer == reinterpret_cast<std::uintptr_t>(o.getComponent<Rigidbody2D>())) return b;
    return nullptr;
  };
  f.steps(1);
  b2Body* a = bodyOf(still);
  b2Body* b = bodyOf(spinning);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(still.getComponent<PolygonCollider2D>()->fixtureCount(), 2u);
  // Comparing the bit patterns is stricter than comparing floats: it also tells 0 from -0, and no
  // rounding difference gets through.
  auto bits = [](float x) { return std::bit_cast<std::uint32_t>(x); };
  EXPECT_EQ(bits(a->GetMass()), bits(b->GetMass()));
  EXPECT_EQ(bits(a->GetInertia()), bits(b->GetInertia()));
  EXPECT_EQ(bits(a->GetLocalCenter().x), bits(b->GetLocalCenter().x));
  EXPECT_EQ(bits(a->GetLocalCenter().y), bits(b->GetLocalCenter().y));
  EXPECT_FLOAT_EQ(a->GetMass(), 3.0f);
  EXPECT_GT(a->GetLocalCenter().x, 1.0f);
  // When the centre of mass moves, Box2D corrects the linear velocity by the spin times the shift.
  // Without spin that correction is zero, so (3, -2) must come back exactly, even though the
  // centre moved by more than 1.
  EXPECT_EQ(a->GetLinearVelocity().x, 3.0f);
  EXPECT_EQ(a->GetLinearVelocity().y, -2.0f);
}

TEST(Body, PolygonAddedWithoutOutlineTakesTheObjectsDefault) {
  PhysicsFixture f;
  GameObject& o = f.build(R"({"name": "Knife", "components": [{"type": "OutlineSource"}, {"type": "Rigidbody2D"}]})");
  // Has to be filled before the collider is added: the outline is asked for inside addComponent,
  // and the points are checked below before any step has run.
  o.getComponent<OutlineSource>()->outline = {{0, 0.5f}, {-0.1f, -0.5f}, {0.1f, -0.5f}};
  auto* poly = o.addComponent<PolygonCollider2D>();
  EXPECT_EQ(poly->points.size(), 3u);
  EXPECT_EQ(poly->points[0], Vec2(0, 0.5f));
  f.steps(1);
  EXPECT_EQ(poly->fixtureCount(), 1u);
  EXPECT_EQ(poly->attachedRigidbody(), o.getComponent<Rigidbody2D>());

  GameObject& plain = f.build(R"({"name": "Plain"})");
  auto* square = plain.addComponent<PolygonCollider2D>();
  EXPECT_EQ(square->points.size(), 4u) << "nothing offers an outline: a unit square";
}

TEST(Body, BadSceneDataNamesTheObjectAndField) {
  TestWorld tw;
  struct Case {
    const char* json;
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"({"name": "A", "components": [{"type": "Rigidbody2D", "mass": -1}]})",
       "<data>: A: Rigidbody2D.mass: must be greater than 0, got -1"},
      {R"({"name": "B", "components": [{"type": "Rigidbody2D", "drag": -0.5}]})",
       "<data>: B: Rigidbody2D.drag: must be 0 or more, got -0.5"},
      {R"({"name": "C", "components": [{"type": "HingeJoint2D"}]})",
       "<data>: C: HingeJoint2D: needs a Rigidbody2D on its own object"},
      {R"({"name": "D", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [2, 0]]}]})",
       "<data>: D: PolygonCollider2D.points: the outline's points lie on one line: it has no area"},
      {R"({"name": "E", "components": [{"type": "PolygonCollider2D",
          "points": [[0, 0], [2, 0], [2, 2], [1, 0.5], [0, 2]]}]})",
       "<data>: E: PolygonCollider2D.points: a concave outline cannot be a collider"},
      {R"({"name": "F", "components": [{"type": "CircleCollider2D", "radius": 0}]})",
       "<data>: F: CircleCollider2D.radius: radius must be greater than 0"},
      {R"({"name": "G", "components": [{"type": "Rigidbody2D"},
          {"type": "HingeJoint2D", "motor": {"motorSpeed": 10, "maxMotorTorque": -5}}]})",
       "<data>: G: HingeJoint2D.motor.maxMotorTorque: must be 0 or more"},
  };
  // Each definition must parse as JSON and then fail in the loader with exactly one error and no
  // object. The rfind from position 0 makes the expected message a prefix, so the loader may add
  // more text after it.
  for (const Case& c : cases) {
    Value def;
    std::string error;
    ASSERT_TRUE(parseJson(c.json, def, error)) << error;
    std::vector<std::string> errors;
    EXPECT_EQ(tw.loader().buildObject(def, nullptr, errors), nullptr) << c.json;
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
  }
}

TEST(Body, PhysicsBlockIsChecked) {
  const BlockChecker* check = findBlock(BlockKind::Scene, "physics");
  ASSERT_NE(check, nullptr);
  Value good, bad;
  std::string error;
  // Ignoring the pair [8, 0] has to work in both directions, and [8, 8] shows that a layer may
  // ignore itself.
  ASSERT_TRUE(parseJson(R"({"gravity": [0, -5], "ignore": [[8, 0], [8, 8]]})", good, error));
  // Three separate faults: gravity with one number, a layer of 32, and the unknown key "wind". The
  // checker must report them all and not stop at the first.
  ASSERT_TRUE(parseJson(R"({"gravity": [0], "ignore": [[8, 32]], "wind": 1})", bad, error));
  LoadContext ctx;
  ctx.field = "physics";
  EXPECT_TRUE((*check)(good, ctx));
  PhysicsSettings s;
  PhysicsSettings::read(good, s, ctx);
  EXPECT_FALSE(s.collide(8, 0));
  EXPECT_FALSE(s.collide(0, 8));
  EXPECT_TRUE(s.collide(8, 1));
  EXPECT_EQ(s.gravity, Vec2(0, -5));
  EXPECT_FALSE((*check)(bad, ctx));
  // Both blocks were read with the same context, so a count of 3 also shows that the good block
  // added no error.
  EXPECT_EQ(ctx.errors.size(), 3u);
}

// The sync reads a root's pose from its local values, knowing it is a root
// until some object changes parents: moving the body under a turned parent
// and back must take the parent into account, and then leave it out again.
TEST(Body, TheSyncFollowsABodyIntoAParentAndOutAgain) {
  PhysicsFixture f;
  GameObject& parent = f.build(R"({"name": "P"})");
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  GameObject& a = f.build(R"({"name": "A", "components": [{"type": "Rigidbody2D", "gravityScale": 0}]})");
  auto* body = a.getComponent<Rigidbody2D>();
  f.steps(1);
  a.transform().setParent(&parent.transform(), false);
  // Under a parent at (10, 0) turned by 90 degrees, local (1, 0) becomes world (10, 1), and the
  // local rotation of 0 becomes 90.
  a.transform().setLocalPosition({1, 0, 0});
  f.steps(1);
  EXPECT_NEAR(body->position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(body->position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(body->rotation(), 90.0f, 1e-3f);
  // With false the local values are kept, so the rotation falls back from 90 to 0 once the parent
  // is gone. A sync that still used the old parent would miss both x = 3 and the angle.
  a.transform().setParent(nullptr, false);
  a.transform().setLocalPosition({3, 0, 0});
  f.steps(1);
  EXPECT_NEAR(body->position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(body->position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(body->rotation(), 0.0f, 1e-3f);
}

// A write-back leaves a body's local rotation alone when physics kept its
// turn and its parent's turn is the one it was written under: a parent that
// physics turns must still have its child body's local rotation written anew.
TEST(Body, AChildBodyKeepsItsWorldTurnWhilePhysicsTurnsItsParent) {
  PhysicsFixture f;
  GameObject& parent =
      f.build(R"({"name": "P", "components": [{"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0}]})");
  GameObject& child = f.build(R"({"name": "C", "position": [2, 0],
    "components": [{"type": "Rigidbody2D", "gravityScale": 0, "angularDrag": 0}]})",
                              &parent);
  f.steps(2);
  parent.getComponent<Rigidbody2D>()->setAngularVelocity(90);
  // Five steps at 90 degrees a second turn the parent by about 9 degrees, well past the 5 checked
  // below.
  f.steps(5);
  auto* body = child.getComponent<Rigidbody2D>();
  EXPECT_GT(parent.transform().eulerAngles().z, 5.0f) << "the parent turned";
  EXPECT_NEAR(body->rotation(), 0.0f, 1e-4f) << "physics left the child's turn";
  // An angle just under 360 is the same turn as one just under 0. The remainder folds 359.9999 to
  // -0.0001, so that the comparison with 0 holds on both sides.
  EXPECT_NEAR(std::remainder(child.transform().eulerAngles().z, 360.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(child.transform().position().x, body->position().x, 1e-5f);
  EXPECT_NEAR(child.transform().position().y, body->position().y, 1e-5f);
}

}  // namespace
}  // namespace tb::test
