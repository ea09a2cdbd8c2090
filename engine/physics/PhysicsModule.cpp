#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_inverse.hpp>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactBuffer.h"
#include "engine/physics/FixtureBuilder.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerSweep.h"

namespace tb {

namespace {

// The newest stamp of the transforms from `from` up to, not including, `to`;
// false when `to` is not an ancestor.
bool chainStamp(const GameObject& from, const GameObject* to, std::uint64_t& out) {
  out = 0;
  for (const GameObject* o = &from; o; o = o->parent()) {
    if (o == to) return true;
    out = std::max(out, o->transform().stamp());
  }
  return false;
}

// Every component is made from its type's entry, and no class derives from
// Rigidbody2D: the entry answers what a cast would, without one.
Rigidbody2D* nearestBody(const GameObject& from) {
  const TypeInfo* body = &typeOf<Rigidbody2D>();
  for (const GameObject* o = &from; o; o = o->parent())
    for (const auto& c : o->components())
      if (&c->type() == body)
        if (auto* rb = static_cast<Rigidbody2D*>(c.get()); rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// Equal to the bit: a pose of -0 is written as such.
bool sameBits(float a, float b) { return floatBits(a) == floatBits(b); }

bool sameBits(Quat a, Quat b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

}  // namespace

// The parts of a step that talk to Box2D, and the layer filter it asks.
struct PhysicsModule::Impl : b2ContactFilter {
  explicit Impl(const PhysicsSettings& s) : settings(s) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return settings.collide(colliderOf(a)->layer_, colliderOf(b)->layer_);
  }

  const PhysicsSettings& settings;
  ContactBuffer contacts;
  TriggerSweep sweep;
  FixtureBuilder fixtures;
};

template <class T>
void PhysicsModule::eraseIndexed(std::vector<T*>& list, T& item) {
  auto i = static_cast<std::size_t>(item.index_);
  if (item.index_ < 0 || i >= list.size() || list[i] != &item) return;
  list[i] = list.back();
  list[i]->index_ = static_cast<std::int32_t>(i);
  list.pop_back();
  item.index_ = -1;
}

PhysicsModule::PhysicsModule()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), impl_(std::make_unique<Impl>(settings_)) {
  world_->SetContactListener(&impl_->contacts);
  world_->SetContactFilter(impl_.get());
  b2BodyDef d;
  d.type = b2_staticBody;
  ground_ = world_->CreateBody(&d);
}

PhysicsModule::~PhysicsModule() {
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
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

// ---------------------------------------------------------------- settings

const PhysicsSettings& PhysicsModule::readSettings() {
  settingsRead_ = true;
  PhysicsSettings s;
  if (World* w = World::current())
    if (const Value* block = w->sceneData().find("physics")) {
      LoadContext ctx;  // checked when the scene loaded
      PhysicsSettings::read(*block, s, ctx);
    }
  settings_ = s;
  world_->SetGravity(toB2(settings_.gravity));
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  return settings_;
}

void PhysicsModule::setSettings(const PhysicsSettings& s) {
  settingsFixed_ = true;
  settings_ = s;
  world_->SetGravity(toB2(settings_.gravity));
  for (Collider2D* c : colliders_)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

void PhysicsModule::sceneUnloading(World&) {
  settingsRead_ = false;
  impl_->contacts.clear();
}

// ---------------------------------------------------------------- bodies

void PhysicsModule::add(Rigidbody2D& rb) {
  if (rb.index_ >= 0) return;
  rb.index_ = static_cast<std::int32_t>(bodies_.size());
  bodies_.push_back(&rb);
  createBody(rb);
  bodiesChanged_ = true;
  depthOrderStale_ = true;
}

void PhysicsModule::remove(Rigidbody2D& rb) {
  eraseIndexed(bodies_, rb);
  destroyBody(rb);
  bodiesChanged_ = true;
  depthOrderStale_ = true;
}

void PhysicsModule::createBody(Rigidbody2D& rb) {
  settings();
  const Transform& t = rb.transform();
  const Vec3 p = t.position();
  b2BodyDef d;
  d.type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
  d.position = {p.x, p.y};
  d.angle = angleOf(t);
  d.linearVelocity = toB2(rb.velocity_);
  d.angularVelocity = rb.angularVelocity_ * kPhysicsPi / 180.0f;
  d.linearDamping = std::max(0.0f, rb.drag);
  d.angularDamping = std::max(0.0f, rb.angularDrag);
  d.gravityScale = rb.gravityScale;
  d.fixedRotation = rb.freezeRotation;
  d.bullet = rb.bullet;
  d.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&d);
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
  rb.poseWritten_ = false;
  applyMass(rb);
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

void PhysicsModule::destroyBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  for (Collider2D* c : rb.colliders_) {
    impl_->fixtures.destroy(*c);
    c->body_ = nullptr;
    c->anchor_ = nullptr;
    c->anchorObject_ = nullptr;
    c->dirty_ = true;
  }
  rb.colliders_.clear();
  releaseJointsOf(rb.body_);
  // Kept for a later enable.
  rb.velocity_ = toVec(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * 180.0f / kPhysicsPi;
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
}

void PhysicsModule::applyMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  rb.appliedMass_ = rb.mass;
  b2Body* b = rb.body_;
  if (b->GetType() != b2_dynamicBody) return;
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
  md.I = centralI + m * b2Dot(md.center, md.center);
  // Box2D asserts a positive central inertia; rounding must not cancel it.
  if (!(centralI > 0) || !(md.I - m * b2Dot(md.center, md.center) > 0)) md.I = 0;
  b->SetMassData(&md);
}

void PhysicsModule::syncBodies(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->body_;
    if (rb->bodyType != rb->appliedType_) {
      b->SetType(rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody);
      rb->appliedType_ = rb->bodyType;
      rb->massDirty_ = true;
      rb->driven_ = false;
      if (!rb->isKinematic()) {
        if (rb->pendingForce_ != Vec2(0)) b->ApplyForceToCenter(toB2(rb->pendingForce_), true);
        if (rb->pendingTorque_ != 0) b->ApplyTorque(rb->pendingTorque_, true);
      }
      rb->pendingForce_ = {0, 0};
      rb->pendingTorque_ = 0;
    }
    if (rb->gravityScale != rb->appliedGravity_) {
      b->SetGravityScale(rb->gravityScale);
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
      rb->massDirty_ = true;
    }
    if (rb->bullet != rb->appliedBullet_) {
      b->SetBullet(rb->bullet);
      rb->appliedBullet_ = rb->bullet;
    }
    if (rb->mass != rb->appliedMass_) rb->massDirty_ = true;

    const Transform& t = rb->transform();
    const std::uint64_t ws = t.worldStamp();
    if (ws == rb->worldStamp_) {
      if (rb->driven_) {
        b->SetLinearVelocity(toB2(rb->kinematicVelocity_));
        b->SetAngularVelocity(rb->kinematicAngular_);
        rb->driven_ = false;
      }
      continue;
    }
    rb->poseWritten_ = false;
    const Vec3 p = t.position();
    const float angle = angleOf(t);
    rb->z_ = p.z;
    const Vec3 s = t.lossyScale();
    if (Vec2(s.x, s.y) != rb->scale_) {
      rb->scale_ = {s.x, s.y};
      for (Collider2D* c : rb->colliders_) c->reshape_ = true;
    }
    if (rb->isKinematic()) {
      const b2Vec2 at = b->GetPosition();
      const float turn = withinHalfTurn(angle - b->GetAngle());
      b->SetLinearVelocity({(p.x - at.x) / dt, (p.y - at.y) / dt});
      b->SetAngularVelocity(turn / dt);
      rb->driven_ = true;
    } else if (t.stamp() != rb->ownStamp_) {
      b->SetTransform({p.x, p.y}, angle);
      b->SetAwake(true);
    } else {
      rb->forceWrite_ = true;  // only a parent moved: the body stays where physics has it
    }
    rb->worldStamp_ = ws;
    rb->ownStamp_ = t.stamp();
  }
}

// Stable, so that bodies of one depth keep the order they had. Hierarchies
// are shallow: a count of each depth places every body at once (into a list
// kept for its capacity). A few bodies, or a deep hierarchy, take an
// insertion sort, which gives the same order.
void PhysicsModule::sortByDepth() {
  constexpr int kCounted = 16;
  constexpr std::size_t kFew = 8;
  int maxDepth = kCounted;
  if (writeOrder_.size() >= kFew) {
    maxDepth = 0;
    for (const auto& entry : writeOrder_) maxDepth = std::max(maxDepth, entry.first);
  }
  if (maxDepth >= kCounted) {
    for (std::size_t i = 1; i < writeOrder_.size(); ++i)
      for (std::size_t j = i; j > 0 && writeOrder_[j - 1].first > writeOrder_[j].first; --j)
        std::swap(writeOrder_[j - 1], writeOrder_[j]);
    return;
  }
  std::size_t start[kCounted] = {};
  for (const auto& entry : writeOrder_) ++start[entry.first];
  std::size_t at = 0;
  for (int d = 0; d <= maxDepth; ++d) at += std::exchange(start[d], at);
  sortScratch_.resize(writeOrder_.size());
  for (const auto& entry : writeOrder_) sortScratch_[start[entry.first]++] = entry;
  writeOrder_.swap(sortScratch_);
}

void PhysicsModule::writeBack() {
  // Parents first, so that a child's world pose is written against its
  // parent's new one. The order is kept while no body changes depth; after a
  // change it is sorted again by depth.
  // Depths are measured again only after some object changed parents.
  bool sorted = !depthOrderStale_;
  if (depthOrderStale_) {
    writeOrder_.clear();
    for (Rigidbody2D* rb : bodies_) writeOrder_.emplace_back(0, rb);
    depthOrderStale_ = false;
  }
  if (!sorted || Transform::hierarchyEpoch() != depthEpoch_) {
    depthEpoch_ = Transform::hierarchyEpoch();
    int previous = 0;
    for (auto& entry : writeOrder_) {
      entry.first = depthOf(entry.second->gameObject());
      sorted = sorted && entry.first >= previous;
      previous = entry.first;
    }
  }
  if (!sorted) sortByDepth();
  const Transform* inverseOf = nullptr;
  int inverseDepth = -1;
  glm::mat4 toParent{1.0f};
  Quat parentTurn{1, 0, 0, 0}, fromParentTurn{1, 0, 0, 0};
  for (auto& [depth, rb] : writeOrder_) {
    const b2Body* b = rb->body_;
    if (rb->driven_) continue;  // the transform holds the pose game code gave it
    if (!rb->forceWrite_) {
      if (!b->IsAwake()) continue;
      if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity() == b2Vec2_zero && b->GetAngularVelocity() == 0)
        continue;
    }
    Transform& t = rb->transform();
    // Nothing to write when physics left the body where the last write-back
    // put it and nothing moved the transform or its parents since (checked
    // after the parents' own write-backs): the transform and its stamps stay.
    const float angle = b->GetAngle();
    // The transform still holds the last write-back's pose (nothing wrote it
    // since) and physics kept the body's turn.
    const bool sameTurn = rb->poseWritten_ && sameBits(angle, rb->writtenAngle_);
    if (!rb->forceWrite_ && sameTurn && sameBits(b->GetPosition().x, rb->writtenPosition_.x) &&
        sameBits(b->GetPosition().y, rb->writtenPosition_.y) && t.worldStamp() == rb->worldStamp_)
      continue;
    rb->forceWrite_ = false;
    const b2Vec2 p = b->GetPosition();
    // The depths hold for this hierarchy: a body at depth 0 has no parent.
    if (const Transform* parent = depth > 0 ? t.parent() : nullptr) {
      // The parent's pose is an affine transform: its cheap inverse will do.
      // Siblings share it: a parent's pose holds while the bodies one level
      // below it are written.
      if (parent != inverseOf || depth != inverseDepth) {
        inverseOf = parent;
        inverseDepth = depth;
        toParent = glm::affineInverse(parent->localToWorld());
        parentTurn = parent->rotation();
        fromParentTurn = glm::inverse(parentTurn);
      }
      t.setLocalPosition(Vec3(toParent * glm::vec4(p.x, p.y, rb->z_, 1)));
      // The same turn under a parent turned as before gives the local
      // rotation the transform holds, to the bit.
      if (!sameTurn || !sameBits(parentTurn, rb->writtenParentTurn_)) {
        t.setLocalRotation(fromParentTurn * turnZ(angle));
        rb->writtenParentTurn_ = parentTurn;
      }
      rb->worldStamp_ = t.worldStamp();
    } else {
      t.setLocalPosition({p.x, p.y, rb->z_});
      if (!sameTurn) t.setLocalRotation(turnZ(angle));
      rb->worldStamp_ = t.stamp();  // a root's world stamp is its own
    }
    rb->ownStamp_ = t.stamp();
    rb->poseWritten_ = true;
    rb->writtenPosition_ = toVec(p);
    rb->writtenAngle_ = angle;
  }
}

// ---------------------------------------------------------------- colliders

void PhysicsModule::add(Collider2D& c) {
  if (c.index_ >= 0) return;
  c.index_ = static_cast<std::int32_t>(colliders_.size());
  colliders_.push_back(&c);
  c.dirty_ = true;
  c.reportedBadShape_ = false;
}

void PhysicsModule::remove(Collider2D& c) {
  eraseIndexed(colliders_, c);
  detach(c);
}

void PhysicsModule::detach(Collider2D& c) {
  impl_->fixtures.destroy(c);
  if (c.body_) {
    std::erase(c.body_->colliders_, &c);
    c.body_->massDirty_ = true;
  }
  if (c.ownStatic_) world_->DestroyBody(c.ownStatic_);
  c.ownStatic_ = nullptr;
  c.body_ = nullptr;
  c.anchor_ = nullptr;
  c.anchorObject_ = nullptr;
  c.dirty_ = true;
  c.reshape_ = false;  // built anew when attached
}

void PhysicsModule::attach(Collider2D& c) {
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
  impl_->fixtures.build(c);
  c.dirty_ = false;
}

void PhysicsModule::reshape(Collider2D& c) {
  c.reshape_ = false;
  if (c.fixtures_.empty() || !impl_->fixtures.reshape(c)) {
    attach(c);
    return;
  }
  GameObject& x = c.gameObject();
  chainStamp(x, c.anchorObject_, c.chainStamp_);
  if (c.body_) {
    c.body_->massDirty_ = true;
    // Box2D finds the fixtures' new bounds, and the contacts they make, from
    // a move; the body stays where physics has it.
    c.anchor_->SetTransform(c.anchor_->GetPosition(), c.anchor_->GetAngle());
  } else {
    const Transform& t = x.transform();
    const Vec3 p = t.position(), s = t.lossyScale();
    c.ownStatic_->SetTransform({p.x, p.y}, angleOf(t));
    c.poseStamp_ = t.worldStamp();
    c.scale_ = {s.x, s.y};
  }
}

void PhysicsModule::syncColliders() {
  const bool resolve = bodiesChanged_;
  bodiesChanged_ = false;
  for (Collider2D* c : colliders_) {
    GameObject& x = c->gameObject();
    if (!c->dirty_ && resolve) {
      Rigidbody2D* rb = nearestBody(x);
      if (rb != c->body_ || (rb && rb->body_ != c->anchor_)) c->dirty_ = true;
    }
    if (!c->dirty_) {
      if (c->body_) {
        std::uint64_t s;
        if (!chainStamp(x, c->anchorObject_, s))
          c->dirty_ = true;
        else if (s != c->chainStamp_)
          c->reshape_ = true;
      } else {
        const Transform& t = x.transform();
        const std::uint64_t ws = t.worldStamp();
        if (ws != c->poseStamp_) {
          c->poseStamp_ = ws;
          const Vec3 s = t.lossyScale();
          if (Vec2(s.x, s.y) != c->scale_) {
            c->reshape_ = true;
          } else {
            const Vec3 p = t.position();
            c->ownStatic_->SetTransform({p.x, p.y}, angleOf(t));
          }
        }
      }
    }
    if (c->dirty_)
      attach(*c);
    else if (c->reshape_)
      reshape(*c);
    if (x.layerStamp() != c->layerStamp_) {
      c->layerStamp_ = x.layerStamp();
      c->layer_ = x.layer();
      for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    if (c->isTrigger != c->appliedTrigger_) {
      impl_->fixtures.applyTrigger(*c);
      if (c->anchor_) c->anchor_->SetAwake(true);
    }
  }
  for (Rigidbody2D* rb : bodies_)
    if (rb->massDirty_) applyMass(*rb);
}

// ---------------------------------------------------------------- joints

void PhysicsModule::add(Joint2D& j) {
  if (j.index_ >= 0) return;
  j.index_ = static_cast<std::int32_t>(joints_.size());
  joints_.push_back(&j);
}

void PhysicsModule::remove(Joint2D& j) {
  eraseIndexed(joints_, j);
  releaseJoint(j);
}

void PhysicsModule::releaseJoint(Joint2D& j) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
}

void PhysicsModule::releaseJointsOf(b2Body* body) {
  for (b2JointEdge* e = body->GetJointList(); e;) {
    b2JointEdge* next = e->next;
    auto* j = reinterpret_cast<Joint2D*>(e->joint->GetUserData().pointer);
    releaseJoint(*j);
    e = next;
  }
}

void PhysicsModule::syncJoints() {
  for (Joint2D* j : joints_) {
    // A built joint goes with either body (releaseJointsOf); here only a new connected body matters.
    if (j->joint_ && j->builtOther_ != j->connectedBody.handle()) releaseJoint(*j);
    if (!j->joint_) {
      Rigidbody2D* own = j->attachedRigidbody();
      Rigidbody2D* other = j->connectedBody.get();
      if (!own || !own->body_) {
        if (!j->reportedNoBody_)
          Log::error(j->gameObject().path() + ": " + j->type().name + ": needs a Rigidbody2D on its own object");
        j->reportedNoBody_ = true;
        continue;
      }
      if (j->connectedBody.isSet() && (!other || !other->body_ || other == own)) continue;
      b2Body* ob = other ? other->body_ : ground_;
      Joint2D::Frame f{own->body_, ob, {}, {}};
      f.ownAnchor = Vec2(j->transform().transformPoint(Vec3(j->anchor, 0)));
      if (j->autoConfigureConnectedAnchor) {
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

// ---------------------------------------------------------------- the step

void PhysicsModule::fixedStep(World& world, float dt) {
  settings();
  syncBodies(dt);
  syncColliders();
  syncJoints();
  Impl& m = *impl_;
  // The sweep looks for triggers passed: with no sensor anywhere it could
  // find nothing, and Box2D's queries it would make change nothing.
  const bool anySensor = m.fixtures.sensorColliders() > 0;
  if (anySensor)
    m.sweep.captureAll(bodies_, [](const Rigidbody2D* rb) { return rb->body_; });
  else
    m.sweep.clear();
  world_->Step(dt, 8, 3);
  ++steps_;
  if (anySensor) m.sweep.sweep(*world_, m, m.contacts);
  writeBack();
  m.contacts.dispatch(world);
}

}  // namespace tb
