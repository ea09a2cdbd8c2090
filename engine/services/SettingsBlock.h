#pragma once
// A settings-file block read into a record (a struct with `fields(R&)`).
// registerSettingsRecord<R>("name") makes the app check the block at start:
// an unknown key or a value of the wrong type is reported with the file and
// the key. readSettingsBlock fills a record from the world's settings, keeping
// the record's defaults for keys the file leaves out.

#include <string>

#include "engine/base/Log.h"
#include "engine/core/DataBlocks.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/World.h"

namespace tb {

template <class R>
bool registerSettingsRecord(std::string name) {
  return registerBlock(BlockKind::Settings, std::move(name), [](const Value& block, LoadContext& ctx) {
    R scratch;
    return readRecord(block, scratch, ctx);
  });
}

// The block was checked when the settings were read; data that fails now (set
// by a test) keeps the defaults and is logged.
template <class R>
R readSettingsBlock(const World& world, const char* name) {
  R out;
  if (const Value* block = world.settings().find(name)) {
    LoadContext ctx;
    ctx.file = "settings";
    ctx.field = name;
    R read;
    if (readRecord(*block, read, ctx))
      out = std::move(read);
    else
      for (const auto& e : ctx.errors) Log::error(e);
  }
  return out;
}

}  // namespace tb
