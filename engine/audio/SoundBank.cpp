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
  if (!parseAssetJson(root, asset, parse, error)) return nullptr;
  clip->asset = asset;
  clip->name = std::filesystem::path(asset).stem().string();
  clip->samples = synthesise(clip->preset);
  clips_[asset] = clip;
  return clip;
}

}  // namespace tb
