/*
 * Turns a preset into 16-bit samples in two stages. Reading checks the numeric fields, and
 * synthesis relies on those ranges. The synthesis loop advances a phase, takes the waveform's
 * value there and scales it by the envelope and the volume.
 */
#include "engine/audio/SoundPreset.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/NumberText.h"
#include "engine/core/FieldTraits.h"

namespace tb {

namespace {

// Shortest decimal form: 1 reads "1", 0.005 reads "0.005".
std::string num(float v) {
  char buf[32];
  char* end = shortestText(buf, buf + sizeof buf, v);
  return end ? std::string(buf, end) : std::string("?");
}

// NaN fails the comparison and is reported as well. The field name is cleared after the report so
// that it does not stick to a later one.
bool inRange(LoadContext& ctx, const char* field, float v, float lo, float hi) {
  if (v >= lo && v <= hi) return true;
  ctx.field = field;
  bool r = ctx.fail("expected a value from " + num(lo) + " to " + num(hi) + ", got " + num(v));
  ctx.field.clear();
  return r;
}

// Finds the level by subtracting each stage's length from t as it is passed. The strict
// comparisons skip an attack or decay of zero before it could be a divisor. With duration 0.2,
// attack 0.01, decay 0.05 and release 0.1, sustain lasts 0.04 s, so t = 0.15 is halfway through
// the release and gives half of `sustain`.
float envelope(const SoundPreset& p, float t) {
  if (t < p.attack) return t / p.attack;
  t -= p.attack;
  if (t < p.decay) return 1.0f - (1.0f - p.sustain) * (t / p.decay);
  const float releaseStart = p.duration - p.attack - p.decay - p.release;
  t -= p.decay;
  if (t < releaseStart) return p.sustain;
  return std::max(0.0f, p.sustain * (1.0f - (t - releaseStart) / p.release));
}

}  // namespace

bool readSoundPreset(const Value& v, SoundPreset& out, LoadContext& ctx) {
  out = SoundPreset{};
  if (!readRecord(v, out, ctx)) return false;
  bool ok = inRange(ctx, "frequency", out.frequency, 20, 20000);
  // The check stands before `&& ok` so that it runs even after an earlier field has failed.
  if (out.sweepTo >= 0) ok = inRange(ctx, "sweepTo", out.sweepTo, 20, 20000) && ok;
  ok = inRange(ctx, "duration", out.duration, 0.01f, 5) && ok;
  ok = inRange(ctx, "attack", out.attack, 0, 5) && ok;
  ok = inRange(ctx, "decay", out.decay, 0, 5) && ok;
  ok = inRange(ctx, "sustain", out.sustain, 0, 1) && ok;
  // A release of zero would end on a click.
  ok = inRange(ctx, "release", out.release, 0.001f, 5) && ok;
  ok = inRange(ctx, "volume", out.volume, 0, 1) && ok;
  // The envelope takes what the other stages leave of the duration as its sustain time, so they
  // must fit inside it.
  if (ok && out.attack + out.decay + out.release > out.duration) {
    ctx.field = "duration";
    ok = ctx.fail("attack + decay + release (" + num(out.attack + out.decay + out.release) +
                  ") is longer than the sound");
    ctx.field.clear();
  }
  return ok;
}

std::vector<std::int16_t> synthesise(const SoundPreset& p) {
  const auto count = static_cast<std::size_t>(std::lround(p.duration * soundSampleRate));
  // At least two samples, so that `last` is not zero when it divides below.
  std::vector<std::int16_t> out(std::max<std::size_t>(count, 2));
  const float endFrequency = p.sweepTo >= 0 ? p.sweepTo : p.frequency;
  const double last = static_cast<double>(out.size() - 1);
  std::uint32_t noiseState = 0x9E3779B9u;  // fixed seed: the same preset, the same samples
  float noiseLevel = 0;
  double phase = 0;  // in cycles, 0..1
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double u = static_cast<double>(i) / last;  // 0 at the first sample, 1 at the last
    const float t = static_cast<float>(u * p.duration);
    const double frequency = p.frequency + (endFrequency - p.frequency) * u;
    float s = 0;
    switch (p.wave) {
      case Wave::Sine:
        s = static_cast<float>(std::sin(2 * std::numbers::pi * phase));
        break;
      case Wave::Square:
        s = phase < 0.5 ? 1.0f : -1.0f;
        break;
      case Wave::Triangle:
        s = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase);
        break;
      case Wave::Saw:
        s = static_cast<float>(2 * phase - 1);
        break;
      case Wave::Noise:
        s = noiseLevel;
        break;
    }
    // Summing the phase step by step keeps the wave continuous while the frequency sweeps. At 441
    // Hz each sample adds 0.01, so a cycle takes 100 samples.
    phase += frequency / soundSampleRate;
    if (phase >= 1) {
      phase -= std::floor(phase);
      // xorshift32: a new level once per cycle gives noise a pitch.
      noiseState ^= noiseState << 13;
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      // Maps the 32-bit state to the range -1 to 1: a state of 2^30 gives -0.5.
      noiseLevel = static_cast<float>(noiseState) / 2147483648.0f - 1.0f;
    }
    const float level = i + 1 == out.size() ? 0.0f : envelope(p, t);
    // The full scale of 32000 stays below the 16-bit limit of 32767.
    out[i] = static_cast<std::int16_t>(std::lround(s * level * p.volume * 32000.0f));
  }
  return out;
}

}  // namespace tb
