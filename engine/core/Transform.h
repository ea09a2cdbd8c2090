#pragma once
// Position, rotation and scale relative to the parent, the parent itself and
// the ordered children. Every write to the local pose stamps the transform so
// that physics can tell which bodies game code moved.
//
// The world pose (matrix, rotation, lossy scale) is kept from its last
// computation while nothing above or at the transform was written since: it
// is valid as long as the world stamp and the hierarchy's epoch (bumped by
// every change of any parent) are those it was computed under. The kept pose
// is computed exactly as a walk from the root would, so reading it gives the
// same numbers bit for bit.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace tb {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return eulerOf(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // A root's world pose is its local one: the reads below answer it inline
  // (physics reads every body's pose at every step).
  Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  void setPosition(Vec3 world);
  Quat rotation() const { return parent_ ? rotationUnderParent() : localRotation_; }
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return eulerOf(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
  Vec3 lossyScale() const { return parent_ ? lossyScaleUnderParent() : localScale_; }
  glm::mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // Turns by Euler angles about the object's own axes (the new local rotation
  // is the old one followed by the turn).
  void rotate(Vec3 degrees);
  // rotate(Vec3(0, 0, degrees)), to the bit, without the general angles' tests
  // in the common case: a 2D game turns its objects about z every frame.
  void rotateAboutZ(float degrees) {
    Quat turn;
    if (quatAboutZ(degrees, turn))
      setLocalRotation(localRotation_ * turn);
    else
      rotate(Vec3(0, 0, degrees));
  }
  void translate(Vec3 delta) { setLocalPosition(localPosition_ + delta); }

  GameObject& gameObject() const { return owner_; }
  inline Transform* parent() const;  // inline in GameObject.h, where the object is complete
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t index) const;  // null when out of range
  int siblingIndex() const;

  // Reparents. With keepWorldPose the world position, rotation and scale stay
  // as they are; otherwise the local values stay and the world pose follows
  // the new parent. A null parent makes the object a root. Refuses a cycle.
  bool setParent(Transform* parent, bool keepWorldPose = true);
  void detachChildren();
  bool isChildOf(const Transform& ancestor) const;

  // Stamp of the latest write to this transform's local pose.
  std::uint64_t stamp() const { return stamp_; }
  // The newest stamp of this transform and its ancestors: a world pose can
  // only have changed when this has grown.
  std::uint64_t worldStamp() const { return parent_ ? worldStampUnderParent() : stamp_; }
  // Grows at every change of any object's parent: while it holds, every
  // object's ancestors (and so its depth) are those seen before.
  static std::uint64_t hierarchyEpoch();

 private:
  friend class GameObject;
  friend class World;
  void touch();
  // Every write of a parent link goes through here: it makes every kept world
  // pose stale, the moved object's descendants' included.
  void setParentLink(GameObject* parent);
  // The kept world pose, brought up to date first.
  struct WorldPose {
    glm::mat4 matrix{1.0f};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };
  const WorldPose& world() const;
  // The reads above for a transform with a parent.
  Vec3 positionUnderParent() const;
  Quat rotationUnderParent() const;
  Vec3 lossyScaleUnderParent() const;
  std::uint64_t worldStampUnderParent() const;
  // The kept world pose is up to date.
  bool worldPoseKept() const;

  GameObject& owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  mutable WorldPose world_;
  mutable std::uint64_t worldPoseStamp_ = 0;
  mutable std::uint64_t worldPoseEpoch_ = 0;  // 0: never computed
};

}  // namespace tb
