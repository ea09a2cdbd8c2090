#include "engine/physics/TriggerSweep.h"

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/physics/Box2DMath.h"
#include "engine/physics/ContactBuffer.h"

namespace tb {

namespace {

// A fixture is swept against triggers when it travels further in a step than
// this share of its own smallest extent: below that its shapes at the start
// and end of the step overlap, and nothing it passes can fall between them.
constexpr float kSweepShare = 0.5f;

}  // namespace

bool TriggerSweep::ReportFixture(b2Fixture* f) {
  found_.push_back(f);
  return true;
}

void TriggerSweep::sweep(b2World& world, b2ContactFilter& filter, ContactBuffer& out) {
  swept_.clear();
  for (const Before& bf : std::span<const Before>(before_.data(), count_)) {
    b2Body* body = bf.body;
    const b2Vec2 c1 = body->GetWorldCenter();
    const float travel = (c1 - bf.center).Length();
    if (travel < b2_linearSlop) continue;
    const float a1 = body->GetAngle();
    const bool turned = !(std::abs(a1 - bf.angle) < 0.5f);
    // The sweep and both poses are worked out once a fixture needs them: most
    // moving fixtures travel less than their size.
    bool ready = false;
    b2Sweep sweep;
    b2Transform x0, x1;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2Shape* shape = f->GetShape();
      // Only a chain has more than one child (saves a virtual call a fixture).
      const int32 children = shape->GetType() == b2Shape::e_chain ? shape->GetChildCount() : 1;
      for (int32 child = 0; child < children; ++child) {
        const b2AABB& own = f->GetAABB(child);
        const b2Vec2 extent = own.upperBound - own.lowerBound;
        if (!turned && travel < kSweepShare * std::min(extent.x, extent.y)) continue;
        if (!ready) {
          sweep.localCenter = body->GetLocalCenter();
          sweep.c0 = bf.center;
          sweep.a0 = bf.angle;
          sweep.c = c1;
          sweep.a = a1;
          sweep.alpha0 = 0;
          sweep.GetTransform(&x0, 0);
          x1 = body->GetTransform();
          ready = true;
        }
        b2AABB box0, box1, box;
        shape->ComputeAABB(&box0, x0, child);
        shape->ComputeAABB(&box1, x1, child);
        box.Combine(box0, box1);
        // Room for the turn within the step.
        const float reach = (box0.upperBound - box0.lowerBound).Length() * 0.5f;
        const float turn = std::min(std::abs(sweep.a - sweep.a0), kPhysicsPi);
        box.lowerBound -= b2Vec2(reach * turn, reach * turn);
        box.upperBound += b2Vec2(reach * turn, reach * turn);
        found_.clear();
        world.QueryAABB(this, box);
        for (b2Fixture* o : found_) {
          b2Body* ob = o->GetBody();
          if (ob == body || (!f->IsSensor() && !o->IsSensor())) continue;
          if (!filter.ShouldCollide(f, o)) continue;
          bool jointed = false;
          for (b2JointEdge* je = body->GetJointList(); je; je = je->next)
            jointed = jointed || (je->other == ob && !je->joint->GetCollideConnected());
          if (jointed) continue;
          using Pair = std::pair<const b2Fixture*, const b2Fixture*>;
          const Pair key = f < o ? Pair(f, o) : Pair(o, f);
          if (std::find(swept_.begin(), swept_.end(), key) != swept_.end()) continue;
          for (int32 oc = 0; oc < o->GetShape()->GetChildCount(); ++oc) {
            // Touching at the step's start: not a new contact. Overlapping at
            // its end: Box2D reports it at the next step.
            bool touching = false;
            for (b2ContactEdge* ce = body->GetContactList(); ce && !touching; ce = ce->next) {
              b2Contact* k = ce->contact;
              touching = k->IsTouching() && ((k->GetFixtureA() == f && k->GetFixtureB() == o) ||
                                             (k->GetFixtureA() == o && k->GetFixtureB() == f));
            }
            if (touching) break;
            if (b2TestOverlap(shape, child, o->GetShape(), oc, x1, ob->GetTransform())) break;
            b2TOIInput in;
            in.proxyA.Set(shape, child);
            in.proxyB.Set(o->GetShape(), oc);
            in.sweepA = sweep;
            in.sweepB.localCenter = ob->GetLocalCenter();
            in.sweepB.c0 = in.sweepB.c = ob->GetWorldCenter();
            in.sweepB.a0 = in.sweepB.a = ob->GetAngle();
            in.sweepB.alpha0 = 0;
            in.tMax = 1;
            b2TOIOutput toi;
            b2TimeOfImpact(&toi, &in);
            if (toi.state != b2TOIOutput::e_touching && toi.state != b2TOIOutput::e_failed) continue;
            b2Transform at;
            sweep.GetTransform(&at, toi.t);
            b2AABB hit;
            shape->ComputeAABB(&hit, at, child);
            out.record(f, o, true, toVec(0.5f * (hit.GetCenter() + o->GetAABB(oc).GetCenter())), {0, 0});
            swept_.push_back(key);
            break;
          }
        }
      }
    }
  }
}

}  // namespace tb
