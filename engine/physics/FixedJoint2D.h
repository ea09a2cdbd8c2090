#pragma once
// Holds the own body at its pose relative to the connected body (or the world)
// as it was when the joint was built.

#include "engine/physics/Joint2D.h"

namespace tb {

class FixedJoint2D : public Joint2D {
 protected:
  b2Joint* build(const Frame& frame) override;
};

}  // namespace tb
