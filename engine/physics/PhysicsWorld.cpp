/*
 * Keeps Box2D's bodies, fixtures and joints in line with the registered components and carries
 * poses and contacts back to them. Components store the stamps and settings last applied to Box2D;
 * the syncs compare against these and mark colliders and masses dirty, so an unchanged object
 * costs little more than comparisons. Bodies are synced first, because colliders attach to them
 * and then decide their mass. Contacts from Box2D's listener and from the sweep share one pending
 * list, and hooks run from it only once the poses are written, when no Box2D pointer taken during
 * the step is used again.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Outline.h"
#include "engine/physics/Rigidbody2D.h"

namespace tb {

namespace {

constexpr float kPi = 3.14159265358979f;
// A fixture is swept against triggers when it travels further in a step than
// this share of its own smallest extent: below that its shapes at the start
// and end of the step overlap, and nothing it passes can fall between them.
constexpr float kSweepShare = 0.5f;

Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }
b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

// The z turn of a world rotation, radians.
float angleOf(const Transform& t) {
  // A turn by a about z alone has w = cos(a/2) and z = sin(a/2), so 90 degrees gives 2 *
  // atan2(0.707, 0.707) = 1.571. The result can lie anywhere in -2 pi..2 pi, so a difference of
  // two angles must be wrapped before use.
  Quat q = t.rotation();
  return 2.0f * std::atan2(q.z, q.w);
}

Quat turnZ(float radians) { return Quat(std::cos(radians * 0.5f), 0, 0, std::sin(radians * 0.5f)); }

// Holds for fixtures made by buildFixtures, which stores the collider's address in the user data.
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The newest stamp of the transforms from `from` up to, not including, `to`;
// false when `to` is not an ancestor.
bool chainStamp(const GameObject& from, const GameObject* to, std::uint64_t& out) {
  // The stamp of `to` is left out because fixtures travel with their body; only a change below it
  // alters a shape in the body's frame. Stamps 7 and 12 below the anchor give 12, and a collider
  // on the anchor's own object gives 0 and true.
  out = 0;
  for (const GameObject* o = &from; o; o = o->parent()) {
    if (o == to) return true;
    out = std::max(out, o->transform().stamp());
  }
  return false;
}

// The search starts on the object itself and passes over bodies that are switched off, so a
// collider below a disabled body joins the next enabled one further up.
Rigidbody2D* nearestBody(const GameObject& from) {
  for (const GameObject* o = &from; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// Removes in constant time by moving the last item into the gap: taking B out of [A, B, C] leaves
// [A, C] with C's index_ at 1. The list's order is not kept. An item that isn't at its index_ is
// left alone, which makes a second removal harmless.
template <class T>
void PhysicsWorld::eraseIndexed(std::vector<T*>& list, T& item) {
  auto i = static_cast<std::size_t>(item.index_);
  if (item.index_ < 0 || i >= list.size() || list[i] != &item) return;
  list[i] = list.back();
  list[i]->index_ = static_cast<std::int32_t>(i);
  list.pop_back();
  // Must come last: when the item was itself the last one, the move above has just set its index_
  // to i again.
  item.index_ = -1;
}

namespace {

// A contact held by value until dispatch. Handles stand in for pointers because a hook run for an
// earlier contact may destroy either collider, and the tags and velocities are copies because
// hooks may change those too.
struct PendingContact {
  Handle a, b;
  std::uint32_t epochA = 0, epochB = 0;
  bool trigger = false;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};  // from a toward b
  Vec2 velocityA{0, 0}, velocityB{0, 0};
  std::string tagA, tagB;
};

}  // namespace

// Receives Box2D's contact, filter and query callbacks in one object and forwards the first two to
// the module. Its vectors are scratch space kept between steps to reuse their memory; `found` must
// be cleared before a query, as ReportFixture only appends. Returning true there keeps the query
// going.
struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter, b2QueryCallback {
  explicit Impl(PhysicsWorld& p) : physics(p) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override { return physics.shouldCollide(a, b); }
  void BeginContact(b2Contact* c) override { physics.beginContact(c); }
  bool ReportFixture(b2Fixture* f) override {
    found.push_back(f);
    return true;
  }

  PhysicsWorld& physics;
  std::vector<PendingContact> pending;
  std::vector<PendingContact> dispatching;
  // A body's centre of mass and angle just before the step, the starting pose for the sweep. The
  // pointer is good only until hooks run, since they may destroy the body.
  struct Before {
    b2Body* body;
    b2Vec2 center;
    float angle;
  };
  std::vector<Before> before;
  std::vector<b2Fixture*> found;
  std::vector<std::pair<const b2Fixture*, const b2Fixture*>> swept;
  std::vector<ColliderShape> shapes;
  std::vector<std::vector<Vec2>> pieces;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), impl_(std::make_unique<Impl>(*this)) {
  world_->SetContactListener(impl_.get());
  world_->SetContactFilter(impl_.get());
  // The ground body has no fixtures and sits at the origin unturned, so its local frame is the
  // world's. Joints with no connected body are tied to it.
  b2BodyDef d;
  d.type = b2_staticBody;
  ground_ = world_->CreateBody(&d);
}

PhysicsWorld::~PhysicsWorld() {
  // The components may outlive the module (the world tears down without hooks).
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->physics_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->anchor_ = c->ownStatic_ = nullptr;
    c->physics_ = nullptr;
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->physics_ = nullptr;
  }
  // The listener and filter live in impl_, a separate object from the world, so the world lets go
  // of them before either is destroyed.
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

// ---------------------------------------------------------------- settings

const PhysicsSettings& PhysicsWorld::settings() {
  if (!settingsRead_ && !settingsFixed_) {
    // Set before the block is read, so the work is done once per scene. Without a current world or
    // a block, the defaults apply. Settings given by setSettings keep this branch from running at
    // all, in later scenes too.
    settingsRead_ = true;
    PhysicsSettings s;
    if (World* w = World::current())
      if (const Value* block = w->sceneData().find("physics")) {
        LoadContext ctx;  // checked when the scene loaded
        PhysicsSettings::read(*block, s, ctx);
      }
    settings_ = s;
    world_->SetGravity(toB2(settings_.gravity));
    // Box2D filters a pair when it first comes near, so pairs it already tracks would keep the old
    // matrix's answer. Refilter has them tested again.
    for (Collider2D* c : colliders_)
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
  return settings_;
}

void PhysicsWorld::setSettings(const PhysicsSettings& s) {
  settingsFixed_ = true;
  settings_ = s;
  world_->SetGravity(toB2(settings_.gravity));
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

void PhysicsWorld::sceneUnloading(World&) {
  // The next call to settings() reads the new scene's block. Contacts still waiting are dropped,
  // so the old scene's are not delivered in the new one.
  settingsRead_ = false;
  impl_->pending.clear();
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::add(Rigidbody2D& rb) {
  if (rb.index_ >= 0) return;
  rb.index_ = static_cast<std::int32_t>(bodies_.size());
  bodies_.push_back(&rb);
  createBody(rb);
  // Makes syncColliders search again for each collider's nearest body: a body added between a
  // collider and its present anchor has to take that collider over.
  bodiesChanged_ = true;
  depthOrderStale_ = true;
}

void PhysicsWorld::remove(Rigidbody2D& rb) {
  eraseIndexed(bodies_, rb);
  destroyBody(rb);
  bodiesChanged_ = true;
  depthOrderStale_ = true;
}

void PhysicsWorld::createBody(Rigidbody2D& rb) {
  settings();
  const Transform& t = rb.transform();
  const Vec3 p = t.position();
  b2BodyDef d;
  d.type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
  d.position = {p.x, p.y};
  d.angle = angleOf(t);
  d.linearVelocity = toB2(rb.velocity_);
  d.angularVelocity = rb.angularVelocity_ * kPi / 180.0f;
  d.linearDamping = std::max(0.0f, rb.drag);
  d.angularDamping = std::max(0.0f, rb.angularDrag);
  d.gravityScale = rb.gravityScale;
  d.fixedRotation = rb.freezeRotation;
  d.bullet = rb.bullet;
  d.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&d);
  // From here the applied values are recorded, so the first syncBodies finds no difference and
  // doesn't set everything a second time.
  rb.appliedType_ = rb.bodyType;
  rb.appliedGravity_ = rb.gravityScale;
  rb.appliedDrag_ = rb.drag;
  rb.appliedAngularDrag_ = rb.angularDrag;
  rb.appliedFreeze_ = rb.freezeRotation;
  rb.appliedBullet_ = rb.bullet;
  rb.kinematicVelocity_ = rb.velocity_;
  rb.kinematicAngular_ = d.angularVelocity;
  rb.driven_ = false;
  rb.forceWrite_ = false;
  applyMass(rb);
  // Force and torque asked for before the body existed are handed over once and then cleared, or a
  // later enable would apply them again. Box2D ignores them on a kinematic body.
  if (rb.pendingForce_ != Vec2(0)) rb.body_->ApplyForceToCenter(toB2(rb.pendingForce_), true);
  if (rb.pendingTorque_ != 0) rb.body_->ApplyTorque(rb.pendingTorque_, true);
  rb.pendingForce_ = {0, 0};
  rb.pendingTorque_ = 0;
  rb.ownStamp_ = t.stamp();
  rb.worldStamp_ = t.worldStamp();
  const Vec3 s = t.lossyScale();
  rb.scale_ = {s.x, s.y};
  rb.z_ = p.z;
}

void PhysicsWorld::destroyBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  // The fixtures must go while anchor_ still names their body. Marked dirty, the colliders then
  // find another body, or get a static one of their own, at the next sync.
  for (Collider2D* c : rb.colliders_) {
    destroyFixtures(*c);
    c->body_ = nullptr;
    c->anchor_ = nullptr;
    c->anchorObject_ = nullptr;
    c->dirty_ = true;
  }
  rb.colliders_.clear();
  // Box2D destroys a body's joints along with it, which would leave the Joint2D components holding
  // dead pointers. They are released first and built again by syncJoints when both ends exist.
  releaseJointsOf(rb.body_);
  // Kept for a later enable.
  rb.velocity_ = toVec(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * 180.0f / kPi;
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
}

// Gives a dynamic body the component's mass while keeping the centre and mass distribution that
// its fixtures imply. A 2 by 1 box at density 1 has mass 2 and central inertia 2 * (4 + 1) / 12 =
// 0.833; with rb.mass 6 the inertia is scaled by 3 to 2.5. A zero or negative mass is raised to
// 0.0001.
void PhysicsWorld::applyMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  rb.appliedMass_ = rb.mass;
  b2Body* b = rb.body_;
  if (b->GetType() != b2_dynamicBody) return;
  // Drops the mass set by an earlier call and measures the fixtures again, so the scaling below
  // starts from the shapes and not from its own last result.
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  const float m = std::max(rb.mass, 1e-4f);
  const float cc = b2Dot(md.center, md.center);
  float centralI = 0.125f * m;  // a disc of radius 0.5 when there is nothing to measure
  if (md.mass > 0) {
    centralI = (md.I - md.mass * cc) * (m / md.mass);
  } else {
    md.center = {0, 0};
  }
  md.mass = m;
  // Box2D states inertia about the body's origin, not its centre of mass. The offset term was
  // taken out before scaling and is put back here for the new mass.
  md.I = centralI + m * b2Dot(md.center, md.center);
  // Box2D asserts a positive central inertia; rounding must not cancel it.
  if (!(centralI > 0) || !(md.I - m * b2Dot(md.center, md.center) > 0)) md.I = 0;
  b->SetMassData(&md);
}

void PhysicsWorld::syncBodies(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->bodyType != rb->appliedType_) {
      b->SetType(rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody);
      rb->appliedType_ = rb->bodyType;
      rb->massDirty_ = true;
      rb->driven_ = false;
      // SetType clears the forces gathered so far, so pending ones are applied after it. On a
      // switch to kinematic they are simply dropped.
      if (!rb->isKinematic()) {
        if (rb->pendingForce_ != Vec2(0)) b->ApplyForceToCenter(toB2(rb->pendingForce_), true);
        if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
      }
      rb->pendingForce_ = {0, 0};
      rb->pendingTorque_ = 0;
    }
    if (rb->gravityScale != rb->appliedGravity_) {
      b->SetGravityScale(rb->gravityScale);
      // Changing the gravity scale doesn't wake a body, and a sleeping one would hang where it is
      // until something touched it.
      b->SetAwake(true);
      rb->appliedGravity_ = rb->gravityScale;
    }
    if (rb->drag != rb->appliedDrag_) {
      b->SetLinearDamping(std::max(0.0f, rb->drag));
      rb->appliedDrag_ = rb->drag;
    }
    if (rb->angularDrag != rb->appliedAngularDrag_) {
      b->SetAngularDamping(std::max(0.0f, rb->angularDrag));
      rb->appliedAngularDrag_ = rb->angularDrag;
    }
    if (rb->freezeRotation != rb->appliedFreeze_) {
      b->SetFixedRotation(rb->freezeRotation);
      rb->appliedFreeze_ = rb->freezeRotation;
      // SetFixedRotation makes Box2D recompute the mass from the fixtures, which loses the
      // component's mass; applyMass has to set it again.
      rb->massDirty_ = true;
    }
    if (rb->bullet != rb->appliedBullet_) {
      b->SetBullet(rb->bullet);
      rb->appliedBullet_ = rb->bullet;
    }
    if (rb->mass != rb->appliedMass_) rb->massDirty_ = true;

    const Transform& t = rb->transform();
    const std::uint64_t ws = t.worldStamp();
    // Nothing has moved the transform since the last sync or write-back. A body that was driven in
    // the previous step gets its own velocities back, or it would coast on at the speed of its
    // last move.
    if (ws == rb->worldStamp_) {
      if (rb->driven_) {
        b->SetLinearVelocity(toB2(rb->kinematicVelocity_));
        b->SetAngularVelocity(rb->kinematicAngular_);
        rb->driven_ = false;
      }
      continue;
    }
    const Vec3 p = t.position();
    const float angle = angleOf(t);
    rb->z_ = p.z;
    const Vec3 s = t.lossyScale();
    if (Vec2(s.x, s.y) != rb->scale_) {
      rb->scale_ = {s.x, s.y};
      // Scale is baked into the fixtures' points, so a new scale means building them again.
      for (Collider2D* c : rb->colliders_) c->dirty_ = true;
    }
    if (rb->isKinematic()) {
      const b2Vec2 at = b->GetPosition();
      // A moved kinematic body gets the velocity that covers the distance in one step, 0.1 units
      // in 0.02 s being 5 units per second, so contacts see motion rather than a jump. The
      // remainder picks the short way round: from 3.1 to -3.1 radians is a turn of 0.083, not
      // -6.2.
      const float turn = std::remainder(angle - b->GetAngle(), 2.0f * kPi);
      b->SetLinearVelocity({(p.x - at.x) / dt, (p.y - at.y) / dt});
      b->SetAngularVelocity(turn / dt);
      rb->driven_ = true;
    } else if (t.stamp() != rb->ownStamp_) {
      // Game code set this object's own transform: a dynamic body jumps there and is woken,
      // keeping its velocity.
      b->SetTransform({p.x, p.y}, angle);
      b->SetAwake(true);
    } else {
      rb->forceWrite_ = true;  // only a parent moved: the body stays where physics has it
    }
    rb->worldStamp_ = ws;
    rb->ownStamp_ = t.stamp();
  }
}

void PhysicsWorld::writeBack() {
  // Parents first, so that a child's world pose is written against its
  // parent's new one. The order is kept while no body changes depth.
  bool sorted = !depthOrderStale_;
  if (depthOrderStale_) {
    writeOrder_.clear();
    for (Rigidbody2D* rb : bodies_) writeOrder_.emplace_back(0, rb);
    depthOrderStale_ = false;
  }
  int previous = 0;
  for (auto& entry : writeOrder_) {
    // Depths are counted afresh each step because depthOrderStale_ is raised only when bodies come
    // or go, not on a change of parent. Depths 0, 1, 1, 2 pass as sorted; 0, 2, 1 force a sort.
    entry.first = depthOf(entry.second->gameObject());
    sorted = sorted && entry.first >= previous;
    previous = entry.first;
  }
  if (!sorted)
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, rb] : writeOrder_) {
    b2Body* b = rb->body_;
    if (rb->driven_) continue;  // the transform holds the pose game code gave it
    if (!rb->forceWrite_) {
      // A sleeping body hasn't moved, and writing its pose anyway would change the stamps of its
      // transform for nothing. forceWrite_ overrides this when a parent has carried the transform
      // away from the body.
      if (!b->IsAwake()) continue;
      if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0)
        continue;
    }
    rb->forceWrite_ = false;
    Transform& t = rb->transform();
    const b2Vec2 p = b->GetPosition();
    const Quat turn = turnZ(b->GetAngle());
    if (const Transform* parent = t.parent()) {
      // The parent's pose is an affine transform: its cheap inverse will do.
      const glm::mat4 toParent = glm::affineInverse(parent->localToWorld());
      t.setLocalPosition(Vec3(toParent * glm::vec4(p.x, p.y, rb->z_, 1)));
      t.setLocalRotation(glm::inverse(parent->rotation()) * turn);
    } else {
      t.setLocalPosition({p.x, p.y, rb->z_});
      t.setLocalRotation(turn);
    }
    // Takes note of the stamps this write has produced. Otherwise the next syncBodies would
    // mistake it for a move by game code and set the body's pose again.
    rb->ownStamp_ = t.stamp();
    rb->worldStamp_ = t.worldStamp();
  }
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::add(Collider2D& c) {
  if (c.index_ >= 0) return;
  c.index_ = static_cast<std::int32_t>(colliders_.size());
  colliders_.push_back(&c);
  c.dirty_ = true;
  c.reportedBadShape_ = false;
}

void PhysicsWorld::remove(Collider2D& c) {
  eraseIndexed(colliders_, c);
  detach(c);
}

void PhysicsWorld::detach(Collider2D& c) {
  destroyFixtures(c);
  if (c.body_) {
    std::erase(c.body_->colliders_, &c);
    // Box2D recomputes the mass from the fixtures that remain, so the component's mass must be
    // applied again.
    c.body_->massDirty_ = true;
  }
  if (c.ownStatic_) world_->DestroyBody(c.ownStatic_);
  c.ownStatic_ = nullptr;
  c.body_ = nullptr;
  c.anchor_ = nullptr;
  c.anchorObject_ = nullptr;
  c.dirty_ = true;
}

void PhysicsWorld::destroyFixtures(Collider2D& c) {
  // anchor_ is followed only when there are fixtures, so a collider that was never attached may
  // pass through here.
  for (b2Fixture* f : c.fixtures_) c.anchor_->DestroyFixture(f);
  c.fixtures_.clear();
}

void PhysicsWorld::attach(Collider2D& c) {
  GameObject& x = c.gameObject();
  detach(c);
  Rigidbody2D* rb = nearestBody(x);
  if (rb && rb->body_) {
    c.body_ = rb;
    c.anchor_ = rb->body_;
    c.anchorObject_ = &rb->gameObject();
    rb->colliders_.push_back(&c);
    rb->massDirty_ = true;
  } else {
    // With no enabled body above it, the collider gets a static body of its own at its object's
    // pose. The pose and scale are noted so that syncColliders can tell a plain move from a change
    // of scale.
    const Transform& t = x.transform();
    const Vec3 p = t.position();
    b2BodyDef d;
    d.type = b2_staticBody;
    d.position = {p.x, p.y};
    d.angle = angleOf(t);
    c.ownStatic_ = world_->CreateBody(&d);
    c.anchor_ = c.ownStatic_;
    c.anchorObject_ = &x;
    c.poseStamp_ = t.worldStamp();
    const Vec3 s = t.lossyScale();
    c.scale_ = {s.x, s.y};
  }
  chainStamp(x, c.anchorObject_, c.chainStamp_);
  c.layer_ = x.layer();
  c.layerStamp_ = x.layerStamp();
  buildFixtures(c);
  // Cleared even when the shape was refused: a bad shape is tried again after the next change, not
  // in every step.
  c.dirty_ = false;
}

void PhysicsWorld::buildFixtures(Collider2D& c) {
  std::vector<ColliderShape>& shapes = impl_->shapes;
  shapes.clear();
  std::string error;
  // Logs once per registration, since add() resets the flag. Where this ends the build part way,
  // fixtures made from earlier shapes stay.
  auto bad = [&](const std::string& what) {
    if (!c.reportedBadShape_) Log::error(c.gameObject().path() + ": " + c.type().name + ": " + what);
    c.reportedBadShape_ = true;
  };
  if (!c.shapes(shapes, error)) return bad(error);
  // Local units to the anchor body's frame: the object's full transform
  // (scale included) relative to the body's position and turn.
  const Transform& a = c.anchorObject_->transform();
  const Vec3 ap = a.position();
  // The body's pose carries no scale, so the object's scale ends up in the mapped points. With the
  // body at x = 1 and the object at x = 3 with scale 2, both unturned, local x = 0.5 maps to 3 + 1
  // - 1 = 3.
  const glm::mat4 bodyPose = glm::translate(glm::mat4(1.0f), Vec3(ap.x, ap.y, 0)) * glm::mat4_cast(turnZ(angleOf(a)));
  const glm::mat4 m = glm::inverse(bodyPose) * c.transform().localToWorld();
  auto map = [&](Vec2 p) {
    glm::vec4 r = m * glm::vec4(p.x + c.offset.x, p.y + c.offset.y, 0, 1);
    return b2Vec2(r.x, r.y);
  };
  b2FixtureDef fd;
  // A density of 1 makes each fixture's mass equal its area; applyMass uses only the proportions.
  fd.density = 1;
  fd.friction = c.friction;
  fd.restitution = c.bounciness;
  fd.isSensor = c.isTrigger;
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.appliedTrigger_ = c.isTrigger;
  for (const ColliderShape& s : shapes) {
    std::vector<Vec2> pts;
    for (Vec2 p : s.points) pts.push_back(toVec(map(p)));
    if (s.kind == ColliderShape::Kind::Circle) {
      b2CircleShape circle;
      circle.m_p = map(s.center);
      // Box2D has no ellipse, so an uneven scale uses its larger side: radius 0.5 at scale (2, 3)
      // becomes 1.5.
      const float sx = glm::length(Vec2(m[0])), sy = glm::length(Vec2(m[1]));
      circle.m_radius = s.radius * std::max(sx, sy);
      if (!(circle.m_radius > b2_linearSlop)) return bad("the circle is too small at this scale");
      fd.shape = &circle;
      c.fixtures_.push_back(c.anchor_->CreateFixture(&fd));
    } else if (s.kind == ColliderShape::Kind::Polygon) {
      error = convexPieces(pts, impl_->pieces);
      if (!error.empty()) return bad(error + " (at the object's scale)");
      for (const auto& piece : impl_->pieces) {
        // A piece may have no more than b2_maxPolygonVertices points, the size of this array. The
        // shapes can be locals, as CreateFixture makes its own copy.
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
        b2PolygonShape poly;
        poly.Set(v, static_cast<int32>(piece.size()));
        fd.shape = &poly;
        c.fixtures_.push_back(c.anchor_->CreateFixture(&fd));
      }
    } else {
      error = checkPolyline(pts);
      if (!error.empty()) return bad(error + " (at the object's scale)");
      std::vector<b2Vec2> v;
      for (Vec2 p : pts) v.push_back(toB2(p));
      if (v.size() == 2) {
        b2EdgeShape edge;
        edge.SetTwoSided(v[0], v[1]);
        fd.shape = &edge;
        c.fixtures_.push_back(c.anchor_->CreateFixture(&fd));
      } else {
        b2ChainShape chain;
        chain.CreateChain(v.data(), static_cast<int32>(v.size()), v.front(), v.back());
        fd.shape = &chain;
        c.fixtures_.push_back(c.anchor_->CreateFixture(&fd));
      }
    }
  }
  if (c.body_) c.body_->massDirty_ = true;
}

void PhysicsWorld::syncColliders() {
  const bool resolve = bodiesChanged_;
  bodiesChanged_ = false;
  for (Collider2D* c : colliders_) {
    GameObject& x = c->gameObject();
    if (!c->dirty_ && resolve) {
      Rigidbody2D* rb = nearestBody(x);
      // A collider also moves to a new anchor when the nearest body has changed, for instance
      // after a nearer one was enabled.
      if (rb != c->body_ || (rb && rb->body_ != c->anchor_)) c->dirty_ = true;
    }
    if (!c->dirty_) {
      if (c->body_) {
        std::uint64_t s;
        if (!chainStamp(x, c->anchorObject_, s) || s != c->chainStamp_) c->dirty_ = true;
      } else {
        const Transform& t = x.transform();
        const std::uint64_t ws = t.worldStamp();
        if (ws != c->poseStamp_) {
          c->poseStamp_ = ws;
          const Vec3 s = t.lossyScale();
          if (Vec2(s.x, s.y) != c->scale_) {
            c->dirty_ = true;
          } else {
            const Vec3 p = t.position();
            // The fixtures are relative to this body, so a move or turn needs no rebuild; only a
            // changed scale does.
            c->ownStatic_->SetTransform({p.x, p.y}, angleOf(t));
          }
        }
      }
    }
    if (c->dirty_) attach(*c);
    // A collider attached just above has current values already, so this and the trigger check act
    // on those whose fixtures were kept.
    if (x.layerStamp() != c->layerStamp_) {
      c->layerStamp_ = x.layerStamp();
      c->layer_ = x.layer();
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    if (c->isTrigger != c->appliedTrigger_) {
      c->appliedTrigger_ = c->isTrigger;
      for (b2Fixture* f : c->fixtures_) f->SetSensor(c->isTrigger);
      if (c->anchor_) c->anchor_->SetAwake(true);
    }
  }
  // Runs after all colliders are settled, so a body that gained or lost several of them is
  // measured only once in this pass.
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) applyMass(*rb);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::add(Joint2D& j) {
  if (j.index_ >= 0) return;
  j.index_ = static_cast<std::int32_t>(joints_.size());
  joints_.push_back(&j);
}

void PhysicsWorld::remove(Joint2D& j) {
  eraseIndexed(joints_, j);
  releaseJoint(j);
}

void PhysicsWorld::releaseJoint(Joint2D& j) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
}

void PhysicsWorld::releaseJointsOf(b2Body* body) {
  for (b2JointEdge* e = body->GetJointList(); e;) {
    // Read before the joint is released, because destroying the joint frees this edge with it.
    b2JointEdge* next = e->next;
    auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer);
    releaseJoint(*j);
    e = next;
  }
}

void PhysicsWorld::syncJoints() {
  for (Joint2D* j : joints_) {
    // A built joint goes with either body (releaseJointsOf); here only a new connected body matters.
    if (j->joint_ && j->builtOther_ != j->connectedBody.handle()) releaseJoint(*j);
    // An unbuilt joint is tried again in each step, so it appears as soon as its bodies do,
    // whatever order the components were enabled in.
    if (!j->joint_) {
      Rigidbody2D* own = j->attachedRigidbody();
      Rigidbody2D* other = j->connectedBody.get();
      if (!own || !own->body_) {
        if (!j->reportedNoBody_)
          Log::error(j->gameObject().path() + ": " + j->type().name + ": needs a Rigidbody2D on its own object");
        j->reportedNoBody_ = true;
        continue;
      }
      // A connected body that is named but not ready makes the joint wait. Falling through would
      // tie it to the ground instead.
      if (j->connectedBody.isSet() && (!other || !other->body_ || other == own)) continue;
      b2Body* ob = other ? other->body_ : ground_;
      Joint2D::Frame f{own->body_, ob, {}, {}};
      f.ownAnchor = Vec2(j->transform().transformPoint(Vec3(j->anchor, 0)));
      if (j->autoConfigureConnectedAnchor) {
        // Both anchors start at the same world point, so the joint is built with no gap to close.
        // The point is also stored in connectedAnchor, in the other body's local units or in world
        // units for the ground.
        f.otherAnchor = f.ownAnchor;
        j->connectedAnchor = other ? Vec2(other->transform().inverseTransformPoint(Vec3(f.ownAnchor, 0))) : f.ownAnchor;
      } else {
        f.otherAnchor =
            other ? Vec2(other->transform().transformPoint(Vec3(j->connectedAnchor, 0))) : j->connectedAnchor;
      }
      j->joint_ = j->build(f);
      if (!j->joint_) continue;
      j->joint_->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(j);
      j->builtOther_ = j->connectedBody.handle();
    }
    j->pushSettings(*j->joint_);
  }
}

// ---------------------------------------------------------------- contacts

bool PhysicsWorld::shouldCollide(b2Fixture* a, b2Fixture* b) {
  // Goes by the layer cached at the last sync, so a layer changed by game code takes effect
  // together with the Refilter that has its pairs tested again.
  return settings_.collide(colliderOf(a)->layer_, colliderOf(b)->layer_);
}

void PhysicsWorld::beginContact(b2Contact* contact) {
  b2Fixture* a = contact->GetFixtureA();
  b2Fixture* b = contact->GetFixtureB();
  const bool trigger = a->IsSensor() || b->IsSensor();
  Vec2 point{0, 0}, normal{0, 0};
  if (trigger) {
    // Box2D computes no contact points for sensors, so the point is midway between the centres of
    // the two bounding boxes: (0, 0) and (2, 0) give (1, 0). The normal stays zero.
    point = toVec(
        0.5f * (a->GetAABB(contact->GetChildIndexA()).GetCenter() + b->GetAABB(contact->GetChildIndexB()).GetCenter()));
  } else {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    const int n = contact->GetManifold()->pointCount;
    // Averages the contact points, each of two counting half. With no points the loop doesn't run,
    // so there is no division by zero.
    for (int i = 0; i < n; ++i) point += toVec(wm.points[i]) / static_cast<float>(n);
    normal = toVec(wm.normal);
  }
  record(a, b, trigger, point, normal);
}

void PhysicsWorld::record(b2Fixture* a, b2Fixture* b, bool trigger, Vec2 point, Vec2 normal) {
  Collider2D* ca = colliderOf(a);
  Collider2D* cb = colliderOf(b);
  PendingContact p;
  p.a = ca->handle();
  p.b = cb->handle();
  p.epochA = ca->epoch_;
  p.epochB = cb->epoch_;
  p.trigger = trigger;
  p.point = point;
  p.normal = normal;
  // Velocities are read now because hooks delivered before this contact may change or destroy the
  // bodies.
  p.velocityA = toVec(a->GetBody()->GetLinearVelocity());
  p.velocityB = toVec(b->GetBody()->GetLinearVelocity());
  p.tagA = ca->gameObject().tag();
  p.tagB = cb->gameObject().tag();
  impl_->pending.push_back(std::move(p));
}

void PhysicsWorld::sweepFastBodies() {
  Impl& m = *impl_;
  m.swept.clear();
  for (const Impl::Before& bf : m.before) {
    b2Body* body = bf.body;
    const b2Vec2 c1 = body->GetWorldCenter();
    const float travel = (c1 - bf.center).Length();
    if (travel < b2_linearSlop) continue;
    b2Sweep sweep;
    sweep.localCenter = body->GetLocalCenter();
    sweep.c0 = bf.center;
    sweep.a0 = bf.angle;
    sweep.c = c1;
    sweep.a = body->GetAngle();
    sweep.alpha0 = 0;
    b2Transform x0, x1 = body->GetTransform();
    sweep.GetTransform(&x0, 0);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      const b2Shape* shape = f->GetShape();
      for (int32 child = 0; child < shape->GetChildCount(); ++child) {
        const b2Vec2 extent = f->GetAABB(child).upperBound - f->GetAABB(child).lowerBound;
        // Both conditions must hold to skip: a box 0.2 wide that travels 0.08 while turning less
        // than 0.5 radians is left out, but one that travels 0.12 is swept. A long shape turning
        // fast can pass a trigger with little travel, hence the angle.
        if (travel < kSweepShare * std::min(extent.x, extent.y) && std::abs(sweep.a - sweep.a0) < 0.5f) continue;
        b2AABB box0, box1, box;
        shape->ComputeAABB(&box0, x0, child);
        shape->ComputeAABB(&box1, x1, child);
        box.Combine(box0, box1);
        // Room for the turn within the step.
        const float reach = (box0.upperBound - box0.lowerBound).Length() * 0.5f;
        const float turn = std::min(std::abs(sweep.a - sweep.a0), kPi);
        // The two end boxes miss what a corner reaches while turning between them. A corner moves
        // at most about half the diagonal times the angle, so the query box grows by that much on
        // each side.
        box.lowerBound -= b2Vec2(reach * turn, reach * turn);
        box.upperBound += b2Vec2(reach * turn, reach * turn);
        m.found.clear();
        world_->QueryAABB(&m, box);
        for (b2Fixture* o : m.found) {
          b2Body* ob = o->GetBody();
          if (ob == body || (!f->IsSensor() && !o->IsSensor())) continue;
          if (!shouldCollide(f, o)) continue;
          bool jointed = false;
          for (b2JointEdge* je = body->GetJointList(); je; je = je->next)
            jointed = jointed || (je->other == ob && !je->joint->GetCollideConnected());
          if (jointed) continue;
          using Pair = std::pair<const b2Fixture*, const b2Fixture*>;
          // Ordering the two addresses gives one key for a pair whichever fixture comes first, so
          // two fast bodies passing each other are recorded once.
          const Pair key = f < o ? Pair(f, o) : Pair(o, f);
          if (std::find(m.swept.begin(), m.swept.end(), key) != m.swept.end()) continue;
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
            // The other body is taken as standing still at its pose after the step; only this
            // body's motion is swept.
            in.sweepB.localCenter = ob->GetLocalCenter();
            in.sweepB.c0 = in.sweepB.c = ob->GetWorldCenter();
            in.sweepB.a0 = in.sweepB.a = ob->GetAngle();
            in.sweepB.alpha0 = 0;
            in.tMax = 1;
            b2TOIOutput out;
            b2TimeOfImpact(&out, &in);
            if (out.state != b2TOIOutput::e_touching && out.state != b2TOIOutput::e_failed) continue;
            b2Transform at;
            // out.t is the share of the step at which the shapes meet, so 0.25 places the fixture
            // a quarter of the way along. The contact point is taken there, not at the end pose.
            sweep.GetTransform(&at, out.t);
            b2AABB hit;
            shape->ComputeAABB(&hit, at, child);
            record(f, o, true, toVec(0.5f * (hit.GetCenter() + o->GetAABB(oc).GetCenter())), {0, 0});
            m.swept.push_back(key);
            break;
          }
        }
      }
    }
  }
}

void PhysicsWorld::dispatch(World& world) {
  Impl& m = *impl_;
  // Swapping empties the pending list before hooks run and keeps the entries, whose tags are
  // passed by reference, in place for the whole loop.
  m.dispatching.swap(m.pending);
  m.pending.clear();
  auto live = [&](Handle h, std::uint32_t epoch) -> Collider2D* {
    Component* c = world.component(h);
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    auto* col = static_cast<Collider2D*>(c);
    // A collider whose epoch_ has changed since the contact was recorded doesn't count as the same
    // one, even if it is enabled now.
    return col->epoch_ == epoch ? col : nullptr;
  };
  auto deliver = [&](Handle own, Handle other, const std::string& otherTag, bool trigger, Vec2 point, Vec2 normal,
                     Vec2 relative) {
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
    // Indexed, with the size read anew each time, because a hook may add components and so
    // invalidate iterators.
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
  for (const PendingContact& p : m.dispatching) {
    // A pair whose colliders are both still on is told to both sides, even
    // when the first side's hook switches the second collider off.
    if (!live(p.a, p.epochA) || !live(p.b, p.epochB)) continue;
    // Each side gets a normal pointing from the other toward itself and the other's velocity
    // relative to its own. With a on the left moving right at 3 and b at rest, a is told normal
    // (-1, 0) and velocity -3, b (1, 0) and +3.
    deliver(p.a, p.b, p.tagB, p.trigger, p.point, -p.normal, p.velocityB - p.velocityA);
    deliver(p.b, p.a, p.tagA, p.trigger, p.point, p.normal, p.velocityA - p.velocityB);
  }
  m.dispatching.clear();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::fixedStep(World& world, float dt) {
  settings();
  syncBodies(dt);
  syncColliders();
  syncJoints();
  Impl& m = *impl_;
  m.before.clear();
  // Taken after the syncs, so a jump made by game code isn't counted as travel within the step.
  // Sleeping bodies and those without fixtures have nothing to sweep.
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (b->GetType() == b2_dynamicBody && b->IsAwake() && b->GetFixtureList())
      m.before.push_back({b, b->GetWorldCenter(), b->GetAngle()});
  }
  world_->Step(dt, 8, 3);
  ++steps_;
  sweepFastBodies();
  writeBack();
  // Comes last so that hooks see the transforms this step produced and can destroy bodies that the
  // sweep and write-back no longer need.
  dispatch(world);
}

}  // namespace tb
