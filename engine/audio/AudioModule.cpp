/*
 * Sends each play two ways: into a compact record for the state dump, and to the output device
 * when one is open. A record is an index into a table of distinct object and clip pairs, which the
 * dump looks up again. Shutdown closes the device but keeps the records.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/GameObject.h"

namespace tb {

// Constructor and destructor are defined here because unique_ptr needs the complete AudioDevice
// type to delete it.
AudioModule::AudioModule() = default;
AudioModule::~AudioModule() = default;

void AudioModule::openDevice() {
  if (device_) return;
  std::string error;
  device_ = AudioDevice::open(error);
  if (!device_) Log::info("no audio device (" + error + "): sound is silent");
}

void AudioModule::play(const GameObject& source, const SoundClip& clip, float volume) {
  if (clip.empty()) return;
  if (plays_.size() < recordLimit) {
    std::string object = source.path();
    // An existing key keeps its index, so plays A, B, A leave A, B in sources_ and 0, 1, 0 in
    // plays_.
    auto [it, fresh] = sourceIndex_.try_emplace(object + '\n' + clip.data->name, std::uint32_t(sources_.size()));
    if (fresh) sources_.push_back({std::move(object), clip.data->name});
    plays_.push_back(it->second);
  }
  if (device_) device_->play(clip.data, volume);
}

void AudioModule::shutdown(World&) { device_.reset(); }

void AudioModule::dump(const World&, Value& root) const {
  Value sounds = Value::array();
  for (std::uint32_t i : plays_) {
    const PlayRecord& p = sources_[i];
    Value e = Value::object();
    e.set("object", p.object);
    e.set("clip", p.clip);
    sounds.push(std::move(e));
  }
  root.set("sounds", std::move(sounds));
}

}  // namespace tb
