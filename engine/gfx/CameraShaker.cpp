/*
 * Turns queued shakes into one offset and angle for the camera on the same object. shakeOnce
 * queues an entry, and each step ages the entries, sums their noise, drops the finished ones and
 * writes the result to the camera. Enabling registers the shaker with the render module, which
 * drives step; disabling drops all shakes and puts the camera back at rest. A file-wide handle
 * names the current instance and is resolved through the current world.
 */
#include "engine/gfx/CameraShaker.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Value.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/RenderModule.h"

namespace tb {

namespace {
Handle gInstance;

// Hashes an integer to a fixed slope: the low 16 bits map 0 to -1 and 65535 to 1. Unsigned
// arithmetic makes the wrap-around well defined for negative i too.
float gradient(std::int32_t i) {
  auto h = static_cast<std::uint32_t>(i) * 2654435761u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h & 0xFFFFu) / 32767.5f - 1.0f;
}
}  // namespace

float smoothNoise(float x) {
  float fl = std::floor(x);
  auto i = static_cast<std::int32_t>(fl);
  float t = x - fl;
  float a = gradient(i) * t, b = gradient(i + 1) * (t - 1);
  // The fade curve has zero slope at both ends, so neighbouring cells join smoothly. At x = 0.5, s
  // is 0.5, and slopes 1 and -1 give a = b = 0.5, hence a result of 1.
  float s = t * t * t * (t * (t * 6 - 15) + 10);
  return (a + (b - a) * s) * 2.0f;  // the raw range is about ±0.5
}

CameraShaker* CameraShaker::instance() {
  World* w = World::current();
  return w ? componentCast<CameraShaker>(w->component(gInstance)) : nullptr;
}

void CameraShaker::onEnable() {
  // A second shaker does not displace one that is still registered.
  if (!instance()) gInstance = handle();
  world().module<RenderModule>().add(*this);
}

Camera* CameraShaker::camera() {
  // A live handle names the component it was taken from.
  if (Component* c = gameObject().world().component(camera_)) return static_cast<Camera*>(c);
  return findCamera();
}

Camera* CameraShaker::findCamera() {
  Camera* cam = getComponent<Camera>();
  // With no camera the handle is emptied, so the next call searches again.
  camera_ = cam ? cam->handle() : Handle{};
  return cam;
}

void CameraShaker::onDisable() {
  world().module<RenderModule>().remove(*this);
  if (gInstance == handle()) gInstance = {};
  shakes_.clear();
  offset_ = Vec3(0);
  angle_ = 0;
  if (auto* cam = camera()) {
    cam->shakeOffset = Vec3(0);
    cam->shakeAngle = 0;
  }
}

void CameraShaker::shakeOnce(float m, float rough, float in, float out) {
  // Moves each shake to another stretch of the noise, so two with equal settings do not move
  // alike.
  seed_ += 37.17f;
  shakes_.push_back({m, rough, std::max(0.0f, in), std::max(0.0f, out), 0, 0, seed_});
}

void CameraShaker::step(float dt) {
  if (shakes_.empty()) {  // at rest
    offset_ = Vec3(0);
    angle_ = 0;
    if (auto* cam = camera()) {
      cam->shakeOffset = Vec3(0);
      cam->shakeAngle = 0;
    }
    return;
  }
  Vec3 offset(0);
  float angle = 0;
  for (Active& s : shakes_) {
    s.age += dt;
    s.tick += dt * s.roughness;
    float env;
    // With a fadeIn of 0 this branch is not taken, which avoids dividing by zero. For fadeIn 0,
    // fadeOut 0.5 and age 0.25, env is 0.5, so magnitude 2 gives amp 1.
    if (s.age < s.fadeIn)
      env = s.age / s.fadeIn;
    else if (s.fadeOut > 0)
      env = 1.0f - (s.age - s.fadeIn) / s.fadeOut;
    else
      env = 0;
    // A step may carry the age past the end, where the fade would turn negative.
    env = std::clamp(env, 0.0f, 1.0f);
    const float amp = s.magnitude * env;
    // The added constants read distant parts of the same noise, so the axes move independently.
    Vec3 n(smoothNoise(s.tick + s.seed), smoothNoise(s.tick + s.seed + 101.3f), smoothNoise(s.tick + s.seed + 211.7f));
    offset += n * positionInfluence * amp;
    angle += n.z * rotationInfluence.z * amp;
  }
  std::erase_if(shakes_, [](const Active& s) { return s.age >= s.fadeIn + s.fadeOut; });
  if (shakes_.empty()) offset = Vec3(0), angle = 0;
  offset_ = offset;
  angle_ = angle;
  if (auto* cam = camera()) {
    cam->shakeOffset = offset;
    cam->shakeAngle = angle;
  }
}

void CameraShaker::describe(Value& entry) const {
  entry.set("shaking", shaking());
  Value v = Value::array();
  for (int i = 0; i < 3; ++i) v.push(offset_[i]);
  entry.set("shakeOffset", std::move(v));
  entry.set("shakeAngle", angle_);
}

}  // namespace tb

using tb::CameraShaker;
TB_COMPONENT(CameraShaker) {
  r.field("positionInfluence", &CameraShaker::positionInfluence)
      .field("rotationInfluence", &CameraShaker::rotationInfluence)
      .field("magnitude", &CameraShaker::magnitude)
      .field("roughness", &CameraShaker::roughness)
      .field("fadeIn", &CameraShaker::fadeIn)
      .field("fadeOut", &CameraShaker::fadeOut)
      .op("Shake", &CameraShaker::Shake);
}
