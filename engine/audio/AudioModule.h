#pragma once
// Sound for the whole app: the world's clip bank, the output device (opened
// only when the app has a window; without a device sound is silent and
// nothing fails), and the record of every play, in order, for the state
// dump's "sounds" ([{object, clip}], headless runs included).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
  std::size_t playCount() const { return plays_.size(); }
  const PlayRecord& play(std::size_t i) const { return sources_[plays_[i]]; }
  // A long windowed session stops recording (not playing) beyond this many.
  static constexpr std::size_t recordLimit = 100000;

  void shutdown(World&) override;
  void dump(const World&, Value& root) const override;

 private:
  SoundBank bank_;
  std::unique_ptr<AudioDevice> device_;
  // Each object and clip that played, once, and every play as its index
  // there: a long session plays the same few sounds thousands of times, and
  // a record of its own each (two strings) would grow the process by a
  // hundred bytes a play.
  std::vector<PlayRecord> sources_;
  std::unordered_map<std::string, std::uint32_t> sourceIndex_;  // object '\n' clip
  std::vector<std::uint32_t> plays_;
};

}  // namespace tb
