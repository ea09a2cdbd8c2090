/*
 * Rebuilds a Box2D world inside a second b2World by reading each body, fixture and hinge back into
 * a definition, so the copy can be stepped without the engine. LayerFilter supplies the fixture
 * filters: note() gives layers in use a bit, and the call operator turns that table and the
 * physics settings into category and mask bits. note() must have seen a fixture's layer before the
 * operator is called on it.
 */
#include "bench/Box2DCopy.h"

#include <cstdint>
#include <cstdio>
#include <map>

#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"

namespace tb::bench {

std::unique_ptr<b2World> cloneWorld(b2World& from, const std::function<b2Filter(b2Fixture&)>& filterOf) {
  auto to = std::make_unique<b2World>(from.GetGravity());
  // Maps source bodies to their copies. Joints are made after the loop because both of their
  // bodies must exist by then.
  std::map<const b2Body*, b2Body*> bodies;
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef d;
    d.type = b->GetType();
    d.position = b->GetPosition();
    d.angle = b->GetAngle();
    d.linearVelocity = b->GetLinearVelocity();
    d.angularVelocity = b->GetAngularVelocity();
    d.linearDamping = b->GetLinearDamping();
    d.angularDamping = b->GetAngularDamping();
    d.gravityScale = b->GetGravityScale();
    d.fixedRotation = b->IsFixedRotation();
    d.bullet = b->IsBullet();
    d.awake = b->IsAwake();
    b2Body* c = to->CreateBody(&d);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      // The source's shape can be passed directly, as CreateFixture clones it.
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = filterOf ? filterOf(*f) : f->GetFilterData();
      c->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    // Adding fixtures with density recomputes the mass, so the source's values go in last.
    c->SetMassData(&mass);
    bodies[b] = c;
  }
  for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_revoluteJoint) continue;
    auto* r = static_cast<b2RevoluteJoint*>(j);
    b2RevoluteJointDef d;
    d.bodyA = bodies[j->GetBodyA()];
    d.bodyB = bodies[j->GetBodyB()];
    d.localAnchorA = r->GetLocalAnchorA();
    d.localAnchorB = r->GetLocalAnchorB();
    d.referenceAngle = r->GetReferenceAngle();
    d.enableMotor = r->IsMotorEnabled();
    d.motorSpeed = r->GetMotorSpeed();
    d.maxMotorTorque = r->GetMaxMotorTorque();
    d.collideConnected = j->GetCollideConnected();
    to->CreateJoint(&d);
  }
  return to;
}

namespace {
// The collider is dereferenced unchecked, so every fixture must belong to one.
int layerOf(const b2Fixture& f) { return colliderOf(const_cast<b2Fixture*>(&f))->gameObject().layer(); }
}  // namespace

LayerFilter::LayerFilter(PhysicsModule& physics) : physics_(physics) { bitOf_.fill(-1); }

void LayerFilter::note() {
  for (b2Body* b = physics_.box2d().GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      int& bit = bitOf_[static_cast<std::size_t>(layerOf(*f))];
      // Bits go out in the order layers are first met and are kept by later calls.
      if (bit < 0) bit = bitsUsed_++;
    }
  if (bitsUsed_ > 16) std::fprintf(stderr, "more layers than Box2D has filter bits: the copy meets too much\n");
}

b2Filter LayerFilter::operator()(b2Fixture& f) const {
  const int layer = layerOf(f);
  b2Filter filter;
  // Bits wrap at 16: a seventeenth layer holds bit 16 and shares category bit 0 with the first.
  filter.categoryBits = static_cast<std::uint16_t>(1u << (bitOf_[static_cast<std::size_t>(layer)] % 16));
  filter.maskBits = 0;
  for (int other = 0; other < PhysicsSettings::kLayers; ++other)
    if (bitOf_[static_cast<std::size_t>(other)] >= 0 && physics_.settings().collide(layer, other))
      filter.maskBits |= static_cast<std::uint16_t>(1u << (bitOf_[static_cast<std::size_t>(other)] % 16));
  return filter;
}

}  // namespace tb::bench
