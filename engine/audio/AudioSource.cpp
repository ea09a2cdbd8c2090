#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/World.h"

namespace tb {

TB_COMPONENT(AudioSource) {
  r.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .op("Play", &AudioSource::Play);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  world().module<AudioModule>().play(gameObject(), clip, volume);
}

void AudioSource::onEnable() {
  if (playOnAwake) Play();
}

bool AudioSource::validate(LoadContext& ctx) const {
  if (volume >= 0 && volume <= 1) return true;
  ctx.field = "AudioSource.volume";
  return ctx.fail("expected a volume from 0 to 1");
}

bool FieldTraits<SoundClip>::read(const Value& v, SoundClip& out, LoadContext& ctx) {
  if (v.isNull()) {
    out.data.reset();
    return true;
  }
  AssetPath asset;
  if (!FieldTraits<AssetPath>::read(v, asset, ctx)) return false;
  if (!asset.path.ends_with(".json")) return ctx.fail("expected a sound preset (sounds/NAME.json)");
  if (!ctx.world) return ctx.fail("sound clips need a world to load into");
  std::string error;
  out.data = ctx.world->module<AudioModule>().bank().load(ctx.world->dataRoot(), asset.path, error);
  return out.data != nullptr || ctx.fail(error);
}

}  // namespace tb
