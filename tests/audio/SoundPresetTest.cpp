#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundPreset.h"
#include "engine/core/LoadContext.h"
#include "engine/io/Json.h"

namespace tb::test {
namespace {

SoundPreset preset(Wave wave) {
  SoundPreset p;
  p.wave = wave;
  p.frequency = 300;
  p.duration = 0.25f;
  p.attack = 0.02f;
  p.decay = 0.03f;
  p.sustain = 0.5f;
  p.release = 0.1f;
  p.volume = 0.8f;
  return p;
}

int peakIn(const std::vector<std::int16_t>& s, float from, float to) {
  int peak = 0;
  for (auto i = static_cast<std::size_t>(from * soundSampleRate); i < static_cast<std::size_t>(to * soundSampleRate);
       ++i)
    peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

class EveryWave : public ::testing::TestWithParam<Wave> {};

TEST_P(EveryWave, LengthEnvelopeAndSilentEnd) {
  const SoundPreset p = preset(GetParam());
  const auto s = synthesise(p);
  ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(0.25 * soundSampleRate)));
  EXPECT_EQ(s.front(), 0);  // the attack starts from silence
  EXPECT_EQ(s.back(), 0);   // and the release ends there
  // Full level just after the attack, the sustain level in the middle, fading in the release.
  const float full = 0.8f * 32000;
  const int attackPeak = peakIn(s, 0.015f, 0.03f);
  const int sustainPeak = peakIn(s, 0.08f, 0.14f);
  const int tailPeak = peakIn(s, 0.235f, 0.25f);
  EXPECT_GT(attackPeak, 0.6f * full);
  EXPECT_LE(attackPeak, full + 1);
  EXPECT_NEAR(sustainPeak, 0.5f * full, 0.08f * full);
  EXPECT_LT(tailPeak, 0.2f * full);
  EXPECT_EQ(synthesise(p), s);  // the same preset gives the same samples
}

INSTANTIATE_TEST_SUITE_P(Waves, EveryWave,
                         ::testing::Values(Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise));

TEST(SoundSynthesis, PitchSweepsFromStartToEnd) {
  SoundPreset p = preset(Wave::Sine);
  p.frequency = 200;
  p.sweepTo = 2000;
  p.duration = 1;
  p.sustain = 1;
  const auto s = synthesise(p);
  auto crossings = [&](float from, float to) {
    int n = 0;
    for (auto i = static_cast<std::size_t>(from * soundSampleRate) + 1;
         i < static_cast<std::size_t>(to * soundSampleRate); ++i)
      n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  // Two crossings per cycle over a tenth of a second: ~ 2 * f / 10 at the mean frequency of the window.
  EXPECT_NEAR(crossings(0.1f, 0.2f), 2 * 470 / 10, 4);
  EXPECT_NEAR(crossings(0.75f, 0.85f), 2 * 1640 / 10, 4);
}

TEST(SoundPresets, EveryCommittedPresetIsValid) {
  int count = 0;
  // Each game keeps its presets in a folder of its own.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TB_ASSETS) + "/sounds")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    Value doc;
    std::string error;
    ASSERT_TRUE(readJsonFile(entry.path().string(), doc, error)) << error;
    LoadContext ctx;
    ctx.file = entry.path().filename().string();
    SoundPreset p;
    EXPECT_TRUE(readSoundPreset(doc, p, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
    ++count;
  }
  EXPECT_GE(count, 9);
}

}  // namespace
}  // namespace tb::test
