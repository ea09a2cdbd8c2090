#pragma once
// What a contact hook receives. Physics fills it after a step; it always names
// the other collider's own object, not the object of the body it belongs to.

#include <string>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"

namespace tb {

struct Contact {
  Handle ownCollider;    // this object's collider that took part (a component)
  Handle otherCollider;  // the other collider (a component)
  Handle otherObject;    // the other collider's own object
  std::string otherTag;  // that object's tag when the contact began
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  Vec2 relativeVelocity{0, 0};
};

}  // namespace tb
