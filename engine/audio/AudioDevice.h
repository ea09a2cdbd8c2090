#pragma once
// The sound output over SDL_mixer. Only the audio module opens one, and only
// when the app has a window: headless runs and tests never touch SDL audio.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/SoundClip.h"

namespace tb {

class AudioDevice {
 public:
  // Null, with `error` saying why, when there is no usable audio device.
  static std::unique_ptr<AudioDevice> open(std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Starts the clip on a free channel (the oldest one when all are busy).
  void play(const std::shared_ptr<const SoundClipData>& clip, float volume);

 private:
  AudioDevice() = default;
  struct Chunk;
  // The mixer reads the clip's samples in place, so each entry keeps its clip alive.
  std::unordered_map<const SoundClipData*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace tb
