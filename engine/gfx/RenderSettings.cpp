#include "engine/gfx/RenderSettings.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/LoadContext.h"
#include "engine/gfx/RasterPool.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/TexturePages.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {

constexpr double mostMB = 4096;
constexpr int mostWorkers = 16;

[[maybe_unused]] const bool registered =
    registerBlock(BlockKind::Settings, "render", [](const Value& block, LoadContext& ctx) {
      RenderSettings read;
      if (!readRecord(block, read, ctx)) return false;
      auto fail = [&ctx](const char* field, const char* what) {
        const std::string outer = std::exchange(ctx.field, ctx.field + "." + field);
        ctx.fail(what);
        ctx.field = outer;
        return false;
      };
      if (!(read.textureCacheMB > 0 && read.textureCacheMB <= mostMB))
        return fail("textureCacheMB", "expected a number of megabytes above 0 and at most 4096");
      if (read.rasterWorkers < -1 || read.rasterWorkers > mostWorkers)
        return fail("rasterWorkers", "expected -1 (as the machine spares) or a count from 0 to 16");
      return true;
    });

}  // namespace

std::size_t RenderSettings::textureCacheBytes() const {
  const double bytes = std::clamp(textureCacheMB, 0.0, mostMB) * 1024 * 1024;
  // A 32-bit size (the web build's) holds one byte less than the largest
  // budget: the budget stops there rather than at a cast out of range.
  constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
  return bytes >= static_cast<double>(largest) ? largest : static_cast<std::size_t>(bytes);
}

int RenderSettings::workers() const {
  return rasterWorkers < 0 ? RasterPool::defaultWorkers() : std::min(rasterWorkers, mostWorkers);
}

void RenderSettings::apply(RenderTarget& target) const {
  target.setTextureBudget(textureCacheBytes());
  // Pages for the kept textures, held at the budget's size and an eighth
  // more: a texture's pages are rounded up to whole ones, and the textures a
  // frame draws stay over the budget until the next (TexturePages.h).
  TexturePages::reserve(textureCacheBytes() + textureCacheBytes() / 8);
  target.useRasterWorkers(workers());
  target.setSkipCovered(skipCovered);
}

RenderSettings renderSettings(const World& world) { return readSettingsBlock<RenderSettings>(world, "render"); }

}  // namespace tb
