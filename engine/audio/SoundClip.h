#pragma once
// A sound clip as a component field. In scene data it is the asset path of a
// preset ("sounds/throw.json"); reading the field checks the preset once per
// world (see SoundBank), so a bad preset is reported as
// "scene: object: AudioSource.clip: assets/sounds/x.json: field: what".
// The samples are synthesised when first asked for: on the clip's first play
// with a device open, before that play starts, so a headless run and the way
// to the first frame never pay for them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/SoundPreset.h"
#include "engine/core/FieldTraits.h"

namespace tb {

struct SoundClipData {
  std::string asset;  // "sounds/throw.json"
  std::string name;   // "throw": what the dump shows
  SoundPreset preset;
  // synthesise(preset), made on the first call (from any thread) and kept.
  const std::vector<std::int16_t>& samples() const;

 private:
  mutable std::once_flag synthesised_;
  mutable std::vector<std::int16_t> samples_;
};

struct SoundClip {
  std::shared_ptr<const SoundClipData> data;
  bool empty() const { return data == nullptr; }
};

template <>
struct FieldTraits<SoundClip> {
  static bool read(const Value& v, SoundClip& out, LoadContext& ctx);
  static Value write(const SoundClip& c) { return c.data ? Value(c.data->asset) : Value(); }
};

}  // namespace tb
