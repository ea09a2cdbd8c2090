#pragma once
// Sound for the whole app: the world's clip bank, the output device (opened
// only when the app has a window; without a device sound is silent and
// nothing fails), and the record of every play, in order, for the state
// dump's "sounds" ([{object, clip}], headless runs included).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/core/Module.h"

namespace tb {

class AudioDevice;
class GameObject;

class AudioModule : public Module {
 public:
  AudioModule();
  ~AudioModule() override;

  // Tries to open the output; logs and stays silent when there is none.
  void openDevice();
  bool deviceOpen() const { return device_ != nullptr; }

  SoundBank& bank() { return bank_; }

  void play(const GameObject& source, const SoundClip& clip, float volume);

  struct PlayRecord {
    std::string object;  // path of the playing object
    std::string clip;    // clip name ("throw")
  };
  const std::vector<PlayRecord>& plays() const { return plays_; }
  // A long windowed session stops recording (not playing) beyond this many.
  static constexpr std::size_t recordLimit = 100000;

  void shutdown(World&) override;
  void dump(const World&, Value& root) const override;

 private:
  SoundBank bank_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<PlayRecord> plays_;
};

}  // namespace tb
