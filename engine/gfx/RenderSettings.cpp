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
      if (read.pictureCacheMB > 0 && read.pictureCacheMB <= mostMB) return true;
      const std::string outer = std::exchange(ctx.field, ctx.field + ".pictureCacheMB");
      ctx.fail("expected a number of megabytes above 0 and at most 4096");
      ctx.field = outer;
      return false;
    });

}  // namespace

std::size_t RenderSettings::pictureCacheBytes() const {
  return static_cast<std::size_t>(std::clamp(pictureCacheMB, 0.0, mostMB) * 1024 * 1024);
}

RenderSettings renderSettings(const World& world) { return readSettingsBlock<RenderSettings>(world, "render"); }

}  // namespace tb
