#pragma once
// The scene file's "physics" block: gravity and the collision matrix of the
// 32 layers. Every pair of layers collides unless the block says otherwise:
//   "physics": {"gravity": [0, -9.81], "ignore": [[8, 0], [8, 8]]}

#include <array>
#include <cstdint>

#include "engine/base/Math.h"

namespace tb {

class LoadContext;
class Value;

struct PhysicsSettings {
  static constexpr int kLayers = 32;

  Vec2 gravity{0, -9.81f};
  // Bit j of entry i: layers i and j collide (kept symmetric).
  std::array<std::uint32_t, kLayers> collides;

  PhysicsSettings() { collides.fill(0xFFFFFFFFu); }
  bool collide(int a, int b) const { return (collides[static_cast<std::size_t>(a)] >> b) & 1u; }
  void setCollide(int a, int b, bool on);

  // Reads a block; reports problems through ctx and returns false.
  static bool read(const Value& block, PhysicsSettings& out, LoadContext& ctx);
};

}  // namespace tb
