#pragma once
// Keeps the anchors `distance` apart (a rod), or at most that far apart with
// maxDistanceOnly (a rope). With autoConfigureDistance the distance is the
// one when the joint is built. The connected anchor is not configured by
// default: it is the connected body's origin (or the world's).

#include "engine/physics/Joint2D.h"

namespace tb {

class DistanceJoint2D : public Joint2D {
 public:
  DistanceJoint2D() { autoConfigureConnectedAnchor = false; }

  float distance = 1;
  bool autoConfigureDistance = true;
  bool maxDistanceOnly = false;

 protected:
  b2Joint* build(const Frame& frame) override;
  bool validateSettings(LoadContext& ctx) const override;
};

}  // namespace tb
