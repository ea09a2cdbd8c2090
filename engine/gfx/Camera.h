#pragma once
// An orthographic camera: `size` is half the visible height in world units
// (the default 9.6 shows 19.2 units over the reference height of 1920 px, so
// one unit is 100 reference pixels). The view is centred on the object's
// position plus the shake offset, turned by the shake angle. The main camera
// is the enabled one tagged "MainCamera", else the first enabled one.

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class Camera : public Component {
 public:
  float size = 9.6f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // Written by the camera shake; zero at rest.
  Vec3 shakeOffset{0, 0, 0};
  float shakeAngle = 0;  // degrees about z

  void onEnable() override;
  void onDisable() override;
};

}  // namespace tb
