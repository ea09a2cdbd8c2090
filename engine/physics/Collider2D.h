#pragma once
// The base of the 2D colliders. A collider belongs to the body on its own
// object or, failing that, to the nearest ancestor's body (following its
// object's transform relative to that body); with no body anywhere above it
// it is static and follows its own transform. Its shapes are built in the
// object's local units (scale included) from the subclass's outline.
//
// Contacts are reported to the components of the collider's own object, and
// name the other collider's own object and tag (see engine/core/Contact.h).
// A collider switched off or removed takes part in nothing from then on.
// Layers, the trigger flag and moves of the transform take effect at the next
// physics step; other shape fields when the collider is enabled or refresh()ed.

#include <vector>

#include "engine/core/TypeInfo.h"

class b2Body;
class b2Fixture;

namespace tb {

class ContactBuffer;
class FixtureBuilder;
class PhysicsModule;
class Rigidbody2D;

// One shape of a collider in its object's local frame.
struct ColliderShape {
  enum class Kind { Polygon, Circle, Chain };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;  // polygon outline or chain points
  Vec2 center{0, 0};         // circle
  float radius = 0;
};

class Collider2D : public Component {
 public:
  bool isTrigger = false;
  Vec2 offset{0, 0};
  float friction = 0.4f;
  float bounciness = 0;

  // The body this collider belongs to; null while static or switched off.
  Rigidbody2D* attachedRigidbody() const { return body_; }
  // Rebuilds the shapes at the next step (after changing size, radius, points).
  void refresh() { dirty_ = true; }
  // Box2D fixtures currently built (0 while off or when the shape is degenerate).
  std::size_t fixtureCount() const { return fixtures_.size(); }

  void onEnable() override;
  void onDisable() override;

 protected:
  // The collider's shapes in its object's local units, offset not applied.
  // Returns false (having filled `error`) when no shape can be made.
  virtual bool shapes(std::vector<ColliderShape>& out, std::string& error) const = 0;
  // Local-frame shape validation for scene data: validate() of subclasses.
  bool validateShapes(LoadContext& ctx, const char* field) const;

 private:
  friend class PhysicsModule;
  friend class ContactBuffer;   // epochs
  friend class FixtureBuilder;  // fixtures, anchor

  PhysicsModule* physics_ = nullptr;
  std::int32_t index_ = -1;
  Rigidbody2D* body_ = nullptr;  // the owning body, or null when static
  b2Body* anchor_ = nullptr;     // body_'s Box2D body, or ownStatic_
  b2Body* ownStatic_ = nullptr;
  GameObject* anchorObject_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  bool dirty_ = true;     // re-resolve the body and rebuild the shapes
  bool reshape_ = false;  // the same anchor: only the shapes' scale or placement on it changed
  bool appliedTrigger_ = false;
  int layer_ = 0;  // read by the contact filter
  std::uint64_t layerStamp_ = 0;
  std::uint64_t chainStamp_ = 0;  // transforms between this object and the body's
  std::uint64_t poseStamp_ = 0;   // static: this object's world pose
  Vec2 scale_{1, 1};              // static: world scale the shapes were built at
  std::uint32_t epoch_ = 0;       // grows when switched off: stale contacts are dropped
  bool reportedBadShape_ = false;
};

// The fields every collider type lists in its reflection.
template <class C>
void colliderFields(Reflect<C>& r) {
  // Base members as members of C, so that the builder deduces C.
  r.field("isTrigger", static_cast<bool C::*>(&C::isTrigger))
      .field("offset", static_cast<Vec2 C::*>(&C::offset))
      .field("friction", static_cast<float C::*>(&C::friction))
      .field("bounciness", static_cast<float C::*>(&C::bounciness));
}

}  // namespace tb
