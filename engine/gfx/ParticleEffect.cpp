#include "engine/gfx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/base/WideLanes.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/gfx/RenderModule.h"

namespace tb {

namespace {

// The step below is built twice where the processor may have 256-bit lanes,
// and the build it has is picked when the program loads: eight particles a
// vector rather than four. Both make the same sums (a product and a sum stay
// two roundings: the wide build has no fused multiply-add).

// One step of every particle, the same sums in the same order as one
// particle at a time (the columns do not overlap, so the loop runs several
// particles at once); how many have reached their life.
TB_WIDE_LANES unsigned move(float* __restrict px, float* __restrict py, const float* __restrict vx,
                            float* __restrict vy, float* __restrict age, const float* __restrict life, std::size_t n,
                            float dt, float fall) {
  unsigned over = 0;
  for (std::size_t i = 0; i < n; ++i) {
    age[i] += dt;
    vy[i] -= fall;
    px[i] += vx[i] * dt;
    py[i] += vy[i] * dt;
    over += age[i] >= life[i] ? 1u : 0u;
  }
  return over;
}

}  // namespace

void ParticleEffect::onEnable() {
  world().module<RenderModule>().add(*this);
  play();
}

void ParticleEffect::onDisable() {
  clear();
  world().module<RenderModule>().remove(*this);
}

void ParticleEffect::describe(Value& entry) const { entry.set("color", FieldTraits<Color>::write(startColor)); }

void ParticleEffect::clear() {
  count_ = 0;
  rowsStale_ = true;
}

void ParticleEffect::play() {
  clear();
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

void ParticleEffect::reserve(std::size_t n) {
  if (n <= capacity_) return;
  const std::size_t grown = std::max({n, 2 * capacity_, std::size_t{16}});
  std::vector<float> next(Columns * grown);
  for (int c = 0; c < Columns; ++c) std::copy_n(column(c), count_, next.data() + static_cast<std::size_t>(c) * grown);
  columns_ = std::move(next);
  capacity_ = grown;
}

void ParticleEffect::emit(int n) {
  const Vec3 origin = transform().position();
  const Vec3 up = transform().rotation() * Vec3(0, 1, 0);
  const float base = std::atan2(up.y, up.x);
  const float arc = glm::radians(spread);
  if (n > 0) reserve(count_ + static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float angle = base + (next01() - 0.5f) * arc;
    const float v = speed * (0.5f + 0.5f * next01());
    const Vec2 velocity = Vec2(std::cos(angle), std::sin(angle)) * v;
    const float life = lifetime * (0.7f + 0.3f * next01());
    column(PositionX)[count_] = origin.x;
    column(PositionY)[count_] = origin.y;
    column(VelocityX)[count_] = velocity.x;
    column(VelocityY)[count_] = velocity.y;
    column(Age)[count_] = 0.0f;
    column(Life)[count_] = life;
    ++count_;
  }
  if (n > 0) rowsStale_ = true;
}

void ParticleEffect::step(float dt) {
  if (loop && isActiveAndEnabled()) {
    emitDebt_ += rate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
  }
  if (count_ == 0) return;
  const std::size_t n = count_;
  const unsigned over = move(column(PositionX), column(PositionY), column(VelocityX), column(VelocityY), column(Age),
                             column(Life), n, dt, gravity * dt);
  rowsStale_ = true;
  if (over == 0) return;
  // Those whose life is over leave; the rest keep their order.
  float* columns[Columns];
  for (int c = 0; c < Columns; ++c) columns[c] = column(c);
  const float* age = columns[Age];
  const float* life = columns[Life];
  std::size_t kept = 0;
  while (kept < n && !(age[kept] >= life[kept])) ++kept;
  for (std::size_t i = kept + 1; i < n; ++i) {
    if (age[i] >= life[i]) continue;
    for (float* c : columns) c[kept] = c[i];
    ++kept;
  }
  count_ = kept;
}

const std::vector<ParticleEffect::Particle>& ParticleEffect::particles() const {
  if (rowsStale_) {
    rows_.resize(count_);
    const float *px = column(PositionX), *py = column(PositionY), *vx = column(VelocityX), *vy = column(VelocityY);
    const float *age = column(Age), *life = column(Life);
    for (std::size_t i = 0; i < count_; ++i) rows_[i] = {Vec2(px[i], py[i]), Vec2(vx[i], vy[i]), age[i], life[i]};
    rowsStale_ = false;
  }
  return rows_;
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
