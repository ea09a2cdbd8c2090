/*
 * Loads sound presets through a cache keyed by asset path, and makes a clip's samples when they
 * are first asked for.
 */
#include "engine/audio/SoundBank.h"

#include <filesystem>

#include "engine/io/JsonAsset.h"

namespace tb {

std::shared_ptr<const SoundClipData> SoundBank::load(const std::string& root, const std::string& asset,
                                                     std::string& error) {
  if (auto it = clips_.find(asset); it != clips_.end()) return it->second;
  auto clip = std::make_shared<SoundClipData>();
  auto parse = [&](const Value& doc, LoadContext& ctx) {
    if (!doc.isObject()) return ctx.fail("expected a sound preset object");
    return readSoundPreset(doc, clip->preset, ctx);
  };
  // A failed parse returns before the cache is written, so the next load of that path tries again.
  if (!parseAssetJson(root, asset, parse, error)) return nullptr;
  clip->asset = asset;
  clip->name = std::filesystem::path(asset).stem().string();
  clips_[asset] = clip;
  return clip;
}

const std::vector<std::int16_t>& SoundClipData::samples() const {
  // Concurrent first callers wait here until the one synthesis is done.
  std::call_once(synthesised_, [this] { samples_ = synthesise(preset); });
  return samples_;
}

}  // namespace tb
