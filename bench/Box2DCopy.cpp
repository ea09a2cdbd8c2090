#include "bench/Box2DCopy.h"

#include <map>

namespace tb::bench {

std::unique_ptr<b2World> cloneWorld(b2World& from, const std::function<b2Filter(b2Fixture&)>& filterOf) {
  auto to = std::make_unique<b2World>(from.GetGravity());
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

}  // namespace tb::bench
