#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace tb {

namespace {
constexpr int channelCount = 16;
}

struct AudioDevice::Chunk {
  std::shared_ptr<const SoundClipData> clip;
  Mix_Chunk* chunk = nullptr;
};

std::unique_ptr<AudioDevice> AudioDevice::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // No allowed changes: SDL converts our mono 16-bit clips to whatever the
  // hardware wants, so the chunks can use the samples as synthesised.
  if (Mix_OpenAudioDevice(soundSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(channelCount);
  return std::unique_ptr<AudioDevice>(new AudioDevice());
}

AudioDevice::~AudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [_, c] : chunks_) Mix_FreeChunk(c->chunk);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::play(const std::shared_ptr<const SoundClipData>& clip, float volume) {
  auto& entry = chunks_[clip.get()];
  if (!entry) {
    entry = std::make_unique<Chunk>();
    entry->clip = clip;
    // QuickLoad_RAW neither copies nor writes the buffer; the cast only meets its signature.
    const std::vector<std::int16_t>& samples = clip->samples();
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples.data()));
    entry->chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
  }
  if (!entry->chunk) return;
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) channel = Mix_GroupOldest(-1);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_PlayChannel(channel, entry->chunk, 0);
}

}  // namespace tb
