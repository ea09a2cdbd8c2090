#include "engine/gfx/RenderSettings.h"

#include <algorithm>
#include <utility>

#include "engine/core/LoadContext.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {

constexpr double mostMB = 4096;

[[maybe_unused]] const bool registered =
    registerBlock(BlockKind::Settings, "render", [](const Value& block, LoadContext& ctx) {
      RenderSettings read;
      if (!readRecord(block, read, ctx)) return false;
      if (read.textureCacheMB > 0 && read.textureCacheMB <= mostMB) return true;
      const std::string outer = std::exchange(ctx.field, ctx.field + ".textureCacheMB");
      ctx.fail("expected a number of megabytes above 0 and at most 4096");
      ctx.field = outer;
      return false;
    });

}  // namespace

std::size_t RenderSettings::textureCacheBytes() const {
  return static_cast<std::size_t>(std::clamp(textureCacheMB, 0.0, mostMB) * 1024 * 1024);
}

RenderSettings renderSettings(const World& world) { return readSettingsBlock<RenderSettings>(world, "render"); }

}  // namespace tb
