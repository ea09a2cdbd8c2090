#pragma once
// A particle emitter in world space. A burst emits `count` particles when its
// object is switched on; a loop emits `rate` per second while it is on.
// Particles leave the object's position within `spread` degrees of its up
// direction at `speed` units per second, fall by `gravity` units per second
// squared, shrink and fade over `lifetime` seconds. `startColor` is the colour
// they start with (other components read it, the juice mixer among them).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class ParticleEffect : public Component {
 public:
  bool loop = false;
  int count = 20;   // per burst
  float rate = 20;  // per second, looping
  Color startColor{1, 1, 1, 1};
  float lifetime = 1;
  float speed = 3;
  float spread = 360;  // degrees, centred on the object's up direction
  float gravity = 0;
  float size = 0.2f;   // world units
  SpriteAsset sprite;  // empty: a soft round dot
  int sortingLayer = 0;
  int sortingOrder = 0;

  struct Particle {
    Vec2 position, velocity;
    float age, life;
  };

  void onEnable() override;
  void onDisable() override;
  void describe(Value& entry) const override;

  // Restarts: clears the particles, emits a burst.
  void play();
  // Advances the particles by dt seconds (the render module calls it in the
  // late step).
  void step(float dt);
  // The particles as they stand, oldest first; read again after a step.
  const std::vector<Particle>& particles() const;

 private:
  // The particles are kept by column, each number of all of them side by
  // side, so that a step moves them several at a time: column c of particle
  // i is columns_[c * capacity_ + i], for i below count_.
  enum Column { PositionX, PositionY, VelocityX, VelocityY, Age, Life, Columns };
  float* column(int c) { return columns_.data() + static_cast<std::size_t>(c) * capacity_; }
  const float* column(int c) const { return columns_.data() + static_cast<std::size_t>(c) * capacity_; }
  void reserve(std::size_t n);
  void clear();
  void emit(int n);
  float next01();
  std::vector<float> columns_;
  std::size_t count_ = 0, capacity_ = 0;
  // particles() in rows, made again after a change.
  mutable std::vector<Particle> rows_;
  mutable bool rowsStale_ = false;
  float emitDebt_ = 0;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace tb
