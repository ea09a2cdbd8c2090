#include "engine/audio/SoundBank.h"

#include <filesystem>

#include "engine/core/LoadContext.h"
#include "engine/io/Json.h"

namespace tb {

std::shared_ptr<const SoundClipData> SoundBank::load(const std::string& root, const std::string& asset,
                                                     std::string& error) {
  if (auto it = clips_.find(asset); it != clips_.end()) return it->second;
  Value doc;
  if (!readAssetJson(root, asset, doc, error)) return nullptr;
  LoadContext ctx;
  ctx.file = "assets/" + asset;
  auto clip = std::make_shared<SoundClipData>();
  if (!doc.isObject())
    ctx.fail("expected a sound preset object");
  else
    readSoundPreset(doc, clip->preset, ctx);
  if (!ctx.errors.empty()) {
    error.clear();
    for (const auto& e : ctx.errors) error += (error.empty() ? "" : "; ") + e;
    return nullptr;
  }
  clip->asset = asset;
  clip->name = std::filesystem::path(asset).stem().string();
  clip->samples = synthesise(clip->preset);
  clips_[asset] = clip;
  return clip;
}

}  // namespace tb
