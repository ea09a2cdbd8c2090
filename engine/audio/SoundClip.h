#pragma once
// A sound clip as a component field. In scene data it is the asset path of a
// preset ("sounds/throw.json"); reading the field checks the preset and
// synthesises it once per world (see SoundBank), so a bad preset is reported
// as "scene: object: AudioSource.clip: assets/sounds/x.json: field: what".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundPreset.h"
#include "engine/core/FieldTraits.h"

namespace tb {

struct SoundClipData {
  std::string asset;  // "sounds/throw.json"
  std::string name;   // "throw": what the dump shows
  SoundPreset preset;
  std::vector<std::int16_t> samples;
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
