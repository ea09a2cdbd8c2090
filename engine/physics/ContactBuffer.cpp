/*
 * Collects contacts while Box2D is stepping and replays them to components afterwards.
 * BeginContact works out a point and normal, record stores them with handles, epochs, velocities
 * and tags, and dispatch looks the handles up again before calling any hook. Nothing in the queue
 * holds a pointer to a collider, so entries outlive the colliders they name.
 */
#include "engine/physics/ContactBuffer.h"

#include <box2d/box2d.h>

#include "engine/core/Contact.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"

namespace tb {

void ContactBuffer::BeginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  const bool trigger = a->IsSensor() || b->IsSensor();
  Vec2 point{0, 0}, normal{0, 0};
  if (trigger) {
    // Box2D computes no contact points for sensors, so the midpoint between the two bounding
    // boxes' centres stands in: centres (0, 0) and (2, 4) give (1, 2). The child index picks the
    // touched edge of a chain.
    point = toVec(
        0.5f * (a->GetAABB(contact->GetChildIndexA()).GetCenter() + b->GetAABB(contact->GetChildIndexB()).GetCenter()));
  } else {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    // Averages the contact points; with none the loop is skipped, so there is no division by zero.
    for (int i = 0; i < n; ++i) point += toVec(wm.points[i]) / static_cast<float>(n);
    normal = toVec(wm.normal);
  }
  record(a, b, trigger, point, normal);
}

void ContactBuffer::record(b2Fixture* a, b2Fixture* b, bool trigger, Vec2 point, Vec2 normal) {
  Collider2D* ca = colliderOf(a);
  Collider2D* cb = colliderOf(b);
  Pending p;
  p.a = ca->handle();
  p.b = cb->handle();
  p.epochA = ca->epoch_;
  p.epochB = cb->epoch_;
  p.trigger = trigger;
  p.point = point;
  p.normal = normal;
  // Velocities and tags are copied now because by dispatch the solver or a hook may have changed
  // them.
  p.velocityA = toVec(a->GetBody()->GetLinearVelocity());
  p.velocityB = toVec(b->GetBody()->GetLinearVelocity());
  p.tagA = ca->gameObject().tag();
  p.tagB = cb->gameObject().tag();
  pending_.push_back(std::move(p));
}

void ContactBuffer::dispatch(World& world) {
  if (pending_.empty()) return;
  // Hooks run from the swapped list, so a contact recorded meanwhile goes into pending_ and waits
  // for the next dispatch instead of disturbing this loop.
  dispatching_.swap(pending_);
  pending_.clear();
  auto live = [&](Handle h, std::uint32_t epoch) -> Collider2D* {
    Component* c = world.component(h);
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    auto* col = static_cast<Collider2D*>(c);
    return col->epoch_ == epoch ? col : nullptr;
  };
  auto deliver = [&](Handle own, Handle other, const std::string& otherTag, bool trigger, Vec2 point, Vec2 normal,
                     Vec2 relative) {
    // Looked up afresh for each side, since the first side's hooks may have removed either
    // collider. If the other one is gone, otherObject is an empty handle but the recorded tag is
    // still given.
    Component* c = world.component(own);
    Component* oc = world.component(other);
    if (!c) return;
    GameObject& o = c->gameObject();
    if (o.isRemoved() || !o.activeInHierarchy()) return;
    Contact k;
    k.ownCollider = own;
    k.otherCollider = other;
    k.otherObject = oc ? oc->gameObject().handle() : Handle{};
    k.otherTag = otherTag;
    k.point = point;
    k.normal = normal;
    k.relativeVelocity = relative;
    const std::uint32_t hook = trigger ? HookTrigger : HookCollision;
    // Indexed, with the size read again each turn, because a hook may add or remove components and
    // so invalidate iterators.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
      Component* r = o.components()[i].get();
      if (!r->type().has(hook) || !r->isActiveAndEnabled()) continue;
      if (trigger)
        r->onTriggerEnter(k);
      else
        r->onCollisionEnter(k);
      if (o.isRemoved()) return;
    }
  };
  for (const Pending& p : dispatching_) {
    // A pair whose colliders are both still on is told to both sides, even
    // when the first side's hook switches the second collider off.
    if (!live(p.a, p.epochA) || !live(p.b, p.epochB)) continue;
    // Each side gets the normal pointing toward itself and the other's velocity minus its own:
    // with a at rest and b moving at (-3, 0), a is told (-3, 0) and b (3, 0).
    deliver(p.a, p.b, p.tagB, p.trigger, p.point, -p.normal, p.velocityB - p.velocityA);
    deliver(p.b, p.a, p.tagA, p.trigger, p.point, p.normal, p.velocityA - p.velocityB);
  }
  dispatching_.clear();
}

}  // namespace tb
