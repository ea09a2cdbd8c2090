/*
 * Connects the sound player component to reflection, loading and the audio module. A clip path in
 * scene data is resolved through the world's sound bank, and Play later hands that clip to the
 * same world's audio module.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/World.h"
#include "engine/io/JsonAsset.h"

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
  // Written as a test for the good range so that NaN, which fails both comparisons, is refused
  // too.
  if (volume >= 0 && volume <= 1) return true;
  ctx.field = "AudioSource.volume";
  return ctx.fail("expected a volume from 0 to 1");
}

bool FieldTraits<SoundClip>::read(const Value& v, SoundClip& out, LoadContext& ctx) {
  return readJsonAssetField(v, out.data, ctx, "a sound preset (sounds/NAME.json)", "sound clips",
                            [](World& w, const std::string& path, std::string& error) {
                              return w.module<AudioModule>().bank().load(w.dataRoot(), path, error);
                            });
}

}  // namespace tb
