/*
 * Computes world poses from local ones on demand and turns world-space writes back into local
 * ones. Local setters store the value and stamp it, while parent changes advance a shared epoch. A
 * read through world() compares both with what the kept pose was computed under and, when either
 * differs, recomputes it from the parent's pose, which the same call brings up to date first.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/WorldInternals.h"

namespace tb {

namespace {
// One counter serves all transforms, so stamps of different objects compare: a child stamped 5
// under a root stamped 9 has world stamp 9.
std::uint64_t nextStamp() {
  static std::uint64_t counter = 0;
  return ++counter;
}
// Starts at 1: a kept pose with epoch 0 was never computed.
std::uint64_t gHierarchyEpoch = 1;
}  // namespace

void Transform::touch() { stamp_ = nextStamp(); }

std::uint64_t Transform::hierarchyEpoch() { return gHierarchyEpoch; }

// Stamps alone can't show a new parent: a child stamped 9 moved from a root stamped 4 to one
// stamped 6 keeps world stamp 9, so the epoch must change. The children lists are left to the
// caller.
void Transform::setParentLink(GameObject* parent) {
  parent_ = parent;
  ++gHierarchyEpoch;
}

bool Transform::worldPoseKept() const { return worldPoseEpoch_ == gHierarchyEpoch && worldPoseStamp_ == worldStamp(); }

const Transform::WorldPose& Transform::world() const {
  const std::uint64_t ws = worldStamp();
  if (worldPoseEpoch_ == gHierarchyEpoch && worldPoseStamp_ == ws) return world_;
  // Applied to a point from right to left: scale, then rotation, then translation.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_) {
    const WorldPose& up = parent_->transform().world();
    world_.matrix = up.matrix * local;
    world_.rotation = up.rotation * localRotation_;
    world_.scale = up.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  worldPoseStamp_ = ws;
  worldPoseEpoch_ = gHierarchyEpoch;
  return world_;
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  touch();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}

glm::mat4 Transform::localToWorld() const { return world().matrix; }

Vec3 Transform::positionUnderParent() const { return parent_->transform().transformPoint(localPosition_); }

void Transform::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? parent_->transform().inverseTransformPoint(world) : world);
}

// A stale pose is not made whole for its rotation or scale alone: a body's
// pose is read once a physics step and written again after it, so the matrix
// would go unused. The chain of products is world()'s own, to the bit.
Quat Transform::rotationUnderParent() const {
  return worldPoseKept() ? world_.rotation : parent_->transform().rotation() * localRotation_;
}

void Transform::setRotation(Quat world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  setLocalRotation(parent_ ? glm::inverse(parent_->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScaleUnderParent() const {
  return worldPoseKept() ? world_.scale : parent_->transform().lossyScale() * localScale_;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(world().matrix * glm::vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(this->world().matrix) * glm::vec4(world, 1.0f));
}

void Transform::rotate(Vec3 degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }

Transform* Transform::child(std::size_t index) const {
  return index < children_.size() ? &children_[index]->transform() : nullptr;
}

int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->transform().children_ : owner_.world().roots();
  auto it = std::find(list.begin(), list.end(), &owner_);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// A transform counts as its own child here, which is how setParent also refuses to make an object
// its own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

std::uint64_t Transform::worldStampUnderParent() const {
  std::uint64_t s = stamp_;
  for (const Transform* t = parent(); t; t = t->parent()) s = std::max(s, t->stamp_);
  return s;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
  if (parent && parent->isChildOf(*this)) return false;  // would make a cycle
  if (parent == this->parent()) return true;
  // Read before the reparenting: afterwards these would be computed through the new parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  internals(owner_.world()).reparent(owner_, parent ? &parent->gameObject() : nullptr);
  if (keepWorldPose) {
    setPosition(pos);
    setRotation(rot);
    Vec3 ps = parent_ ? parent_->transform().lossyScale() : Vec3(1);
    // A world scale of 6 under a parent scale of 2 becomes 3 locally; a zero parent axis keeps the
    // world value instead of dividing by zero.
    auto safe = [](float s, float p) { return p != 0 ? s / p : s; };
    setLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
  } else {
    touch();
  }
  return true;
}

void Transform::detachChildren() {
  // Reparenting changes children_, so the loop walks a copy.
  auto copy = children_;
  for (GameObject* c : copy) c->transform().setParent(nullptr, true);
}

}  // namespace tb
