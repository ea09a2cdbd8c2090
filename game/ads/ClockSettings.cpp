/*
 * Registers a checked reader for the "clock" settings block during static initialisation and gives
 * callers the parsed record. An empty address passes; other text must start with one of two
 * prefixes.
 */
#include "game/ads/ClockSettings.h"

#include "engine/core/LoadContext.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {

bool webAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

[[maybe_unused]] const bool registered =
    registerBlock(BlockKind::Settings, "clock", [](const Value& block, LoadContext& ctx) {
      ClockSettings read;
      if (!readRecord(block, read, ctx)) return false;
      if (read.worldClockUrl.empty() || webAddress(read.worldClockUrl)) return true;
      const std::string base = ctx.field;
      // Extends the field path so the failure names the exact key; the caller's path is put back
      // afterwards.
      ctx.field = base + ".worldClockUrl";
      ctx.fail("expected an http:// or https:// address, or \"\" for the device clock");
      ctx.field = base;
      return false;
    });

}  // namespace

ClockSettings clockSettings(const World& world) { return readSettingsBlock<ClockSettings>(world, "clock"); }

}  // namespace tb
