#pragma once
// JSON assets that a module reads once and caches (sound presets, animation
// controllers): reading one with messages that name the file as the data
// does, and reading the component field that names one.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Value.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/LoadContext.h"

namespace tb {

class World;

// Reads `root`/assets/`asset` and hands the document to `parse` with a
// context whose file is "assets/`asset`". False when the file cannot be read
// or parse reports anything; `error` then holds every message.
bool parseAssetJson(const std::string& root, const std::string& asset,
                    const std::function<bool(const Value&, LoadContext&)>& parse, std::string& error);

// A field naming a JSON asset (null: none) of the loading world's cache:
// `load(world, path, error)` returns the cached data or null with an error.
// `kind` says what the path must name in messages ("a sound preset
// (sounds/NAME.json)"), `kinds` what needs a world ("sound clips").
template <class Data, class Load>
bool readJsonAssetField(const Value& v, std::shared_ptr<const Data>& out, LoadContext& ctx, const char* kind,
                        const char* kinds, Load&& load) {
  if (v.isNull()) {
    out.reset();
    return true;
  }
  AssetPath asset;
  if (!FieldTraits<AssetPath>::read(v, asset, ctx)) return false;
  if (!asset.path.ends_with(".json")) return ctx.fail(std::string("expected ") + kind);
  if (!ctx.world) return ctx.fail(std::string(kinds) + " need a world to load into");
  std::string error;
  out = load(*ctx.world, asset.path, error);
  return out != nullptr || ctx.fail(error);
}

}  // namespace tb
