/*
 * Ties a collider's on and off switches to the physics module and lets subclasses check scene data
 * with their own shapes().
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Validation.h"

namespace tb {

void Collider2D::onEnable() {
  physics_ = &world().module<PhysicsModule>();
  physics_->add(*this);
}

void Collider2D::onDisable() {
  // Contacts recorded under the old epoch no longer match, even if the collider is enabled again
  // before they are dispatched.
  ++epoch_;
  if (physics_) physics_->remove(*this);
}

// The outline is built only to see whether it can be; scale plays no part here, so a shape too
// small at its object's scale shows up only when fixtures are built.
bool Collider2D::validateShapes(LoadContext& ctx, const char* field) const {
  std::vector<ColliderShape> out;
  std::string error;
  if (shapes(out, error)) return true;
  return failField(ctx, type().name, field, error);
}

}  // namespace tb
