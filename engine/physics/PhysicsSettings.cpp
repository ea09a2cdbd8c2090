/*
 * Turns a scene's settings block into gravity and a layer matrix in which both rows of a pair
 * agree. The reader starts from the defaults and goes on past a bad entry, so one load reports
 * every problem and the good entries still apply. Registering the block gives the scene loader a
 * check whose parsed result is thrown away.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/base/Value.h"
#include "engine/core/DataBlocks.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/LoadContext.h"

namespace tb {

// One call writes two rows: (8, 0, false) clears bit 0 of row 8 and bit 8 of row 0. Both layers
// must lie in 0..31; nothing is checked here.
void PhysicsSettings::setCollide(int a, int b, bool on) {
  auto set = [on](std::uint32_t& row, int bit) { row = on ? row | (1u << bit) : row & ~(1u << bit); };
  set(collides[static_cast<std::size_t>(a)], b);
  set(collides[static_cast<std::size_t>(b)], a);
}

bool PhysicsSettings::read(const Value& block, PhysicsSettings& out, LoadContext& ctx) {
  out = PhysicsSettings();
  if (!block.isObject()) return ctx.fail(std::string("expected an object, got ") + block.kindName());
  const std::string base = ctx.field;
  bool ok = true;
  for (const auto& [key, value] : block.asObject()) {
    ctx.field = base + "." + key;
    if (key == "gravity") {
      // The read stands before `&& ok` so that an earlier failure doesn't skip it.
      ok = FieldTraits<Vec2>::read(value, out.gravity, ctx) && ok;
    } else if (key == "ignore") {
      if (!value.isArray()) {
        ok = ctx.fail("expected an array of layer pairs [[a, b], ...]");
        continue;
      }
      for (const Value& pair : value.asArray()) {
        bool good = pair.isArray() && pair.size() == 2;
        for (std::size_t i = 0; good && i < 2; ++i) {
          const Value& l = pair.asArray()[i];
          good = l.isInt() && l.asInt() >= 0 && l.asInt() < kLayers;
        }
        if (!good) {
          ok = ctx.fail("expected a pair of layers 0..31, got " + pair.toJson());
          continue;
        }
        out.setCollide(static_cast<int>(pair.asArray()[0].asInt()), static_cast<int>(pair.asArray()[1].asInt()), false);
      }
    } else {
      ok = ctx.fail("unknown key (known: gravity, ignore)");
    }
  }
  ctx.field = base;
  return ok;
}

namespace {
[[maybe_unused]] const bool registered =
    registerBlock(BlockKind::Scene, "physics", [](const Value& b, LoadContext& ctx) {
      PhysicsSettings s;
      return PhysicsSettings::read(b, s, ctx);
    });
}  // namespace

}  // namespace tb
