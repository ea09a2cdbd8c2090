#include "engine/gfx/ParticleEffect.h"

#include <cmath>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/gfx/RenderModule.h"

namespace tb {

void ParticleEffect::onEnable() {
  world().module<RenderModule>().add(*this);
  play();
}

void ParticleEffect::onDisable() {
  particles_.clear();
  world().module<RenderModule>().remove(*this);
}

void ParticleEffect::describe(Value& entry) const { entry.set("color", FieldTraits<Color>::write(startColor)); }

void ParticleEffect::play() {
  particles_.clear();
  emitDebt_ = 0;
  // Its own generator: effects must not shift the game's random draws.
  seed_ = 0x9E3779B9u ^ (handle().index * 2654435761u);
  if (!loop) emit(count);
}

float ParticleEffect::next01() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  return float(seed_ >> 8) / float(1u << 24);
}

void ParticleEffect::emit(int n) {
  const Vec3 origin = transform().position();
  const Vec3 up = transform().rotation() * Vec3(0, 1, 0);
  const float base = std::atan2(up.y, up.x);
  for (int i = 0; i < n; ++i) {
    float angle = base + (next01() - 0.5f) * glm::radians(spread);
    float v = speed * (0.5f + 0.5f * next01());
    particles_.push_back(
        {Vec2(origin), Vec2(std::cos(angle), std::sin(angle)) * v, 0.0f, lifetime * (0.7f + 0.3f * next01())});
  }
}

void ParticleEffect::step(float dt) {
  if (loop && isActiveAndEnabled()) {
    emitDebt_ += rate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

}  // namespace tb

using tb::ParticleEffect;
TB_COMPONENT(ParticleEffect) {
  r.field("loop", &ParticleEffect::loop)
      .field("count", &ParticleEffect::count)
      .field("rate", &ParticleEffect::rate)
      .field("startColor", &ParticleEffect::startColor)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed", &ParticleEffect::speed)
      .field("spread", &ParticleEffect::spread)
      .field("gravity", &ParticleEffect::gravity)
      .field("size", &ParticleEffect::size)
      .field("sprite", &ParticleEffect::sprite)
      .field("sortingLayer", &ParticleEffect::sortingLayer)
      .field("sortingOrder", &ParticleEffect::sortingOrder)
      .op("Play", &ParticleEffect::play);
}
