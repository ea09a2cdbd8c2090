#pragma once
// A synthesised sound: one waveform whose pitch sweeps linearly from
// `frequency` to `sweepTo` over `duration`, shaped by an attack / decay /
// sustain / release envelope. Presets are the JSON files assets/sounds/*.json,
// so no recorded audio is kept in the repository:
//   {"wave": "square", "frequency": 660, "sweepTo": 220, "duration": 0.18,
//    "attack": 0.005, "decay": 0.04, "sustain": 0.5, "release": 0.08, "volume": 0.7}

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tb {

class LoadContext;
class Value;

enum class Wave { Sine, Square, Triangle, Saw, Noise };
inline std::span<const char* const> enumNames(Wave*) {
  static const char* const names[] = {"sine", "square", "triangle", "saw", "noise"};
  return names;
}

struct SoundPreset {
  Wave wave = Wave::Sine;
  float frequency = 440;  // Hz at the start; for noise, how often a new random level is drawn
  float sweepTo = -1;     // Hz at the end; below 0 means no sweep
  float duration = 0.2f;  // seconds
  float attack = 0.01f;   // seconds from silence to full level
  float decay = 0.05f;    // seconds from full level down to `sustain`
  float sustain = 0.7f;   // level 0..1 held until the release
  float release = 0.1f;   // seconds from `sustain` to silence, ending at `duration`
  float volume = 0.8f;    // 0..1

  template <class R>
  static void fields(R& r) {
    r("wave", &SoundPreset::wave)("frequency", &SoundPreset::frequency)("sweepTo", &SoundPreset::sweepTo)(
        "duration", &SoundPreset::duration)("attack", &SoundPreset::attack)("decay", &SoundPreset::decay)(
        "sustain", &SoundPreset::sustain)("release", &SoundPreset::release)("volume", &SoundPreset::volume);
  }
};

// Reads and range-checks a preset; errors go to ctx as "file: field: what".
bool readSoundPreset(const Value& v, SoundPreset& out, LoadContext& ctx);

constexpr int soundSampleRate = 44100;

// Mono signed 16-bit samples at soundSampleRate. Deterministic: the same
// preset always gives the same samples (noise uses a fixed seed). The last
// sample is exactly silent.
std::vector<std::int16_t> synthesise(const SoundPreset& preset);

}  // namespace tb
