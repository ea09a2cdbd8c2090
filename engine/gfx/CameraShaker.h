#pragma once
// The camera-shake effect, on the camera's object. Game code reaches it as
// the single instance: CameraShaker::instance()->shakeOnce(2, 30, 0, 0.5).
// A shake's strength rises from 0 to `magnitude` over `fadeIn` seconds and
// falls back to 0 over `fadeOut`; while it lasts the camera moves and turns by
// smooth noise (`roughness` is how fast the noise changes, in cycles per
// second), scaled by the influences. Shakes add up; once all have faded the
// camera is exactly at rest.

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace tb {

class Camera;

class CameraShaker : public Component {
 public:
  Vec3 positionInfluence{0.15f, 0.15f, 0};  // world units per unit of magnitude
  Vec3 rotationInfluence{0, 0, 1};          // degrees per unit of magnitude (z is used)
  // The shake of the Shake() operation (for bindings and debug buttons).
  float magnitude = 2, roughness = 30, fadeIn = 0, fadeOut = 0.5f;

  // The enabled shaker that registered first; null when there is none.
  static CameraShaker* instance();

  void shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  void Shake() { shakeOnce(magnitude, roughness, fadeIn, fadeOut); }
  bool shaking() const { return !shakes_.empty(); }
  // What the last step moved and turned the camera by (zero at rest).
  Vec3 offset() const { return offset_; }
  float angle() const { return angle_; }

  void onEnable() override;
  void onDisable() override;
  // Advances the shakes by dt seconds and writes the camera's offset (the
  // render module calls it in the late step).
  void step(float dt);
  // The dump's "shaking", "shakeOffset" (world units) and "shakeAngle" (degrees).
  void describe(Value& entry) const override;

 private:
  struct Active {
    float magnitude, roughness, fadeIn, fadeOut;
    float age = 0, tick = 0, seed = 0;
  };
  // The first Camera of this object, found again only once it has gone (a
  // component joins its object's list at the end, so none comes before it).
  Camera* camera();
  [[gnu::cold]] Camera* findCamera();
  Handle camera_;
  std::vector<Active> shakes_;
  float seed_ = 0;
  Vec3 offset_{0};
  float angle_ = 0;
};

// Smooth gradient noise of one variable in [-1, 1], 0 at every integer.
float smoothNoise(float x);

}  // namespace tb
