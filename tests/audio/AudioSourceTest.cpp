/*
 * Exercises AudioSource components from clip loading to the record of what was played. Most tests
 * write sound presets into a temporary data root through SoundRoot, open a TestWorld on that root
 * and build objects from JSON text. Plays are then judged by the state dump, by the audio module's
 * counters or by the clip data itself. Broken clips go through a run of the whole program, because
 * its exit status matters as well as its message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// The duration of 0.1 s is repeated in the sample count that ClipsAreSynthesisedOncePerWorld
// expects, so the two must change together. The envelope has to fit inside it: decay and release
// take 0.07 s here.
const char* goodPreset = R"({"wave": "square", "frequency": 440, "duration": 0.1, "decay": 0.02, "release": 0.05})";

// A data root with two good presets and whatever else a test writes.
struct SoundRoot {
  // Each test declares its SoundRoot before its TestWorld, so the directory object outlives the
  // world that was given its path.
  TempDir dir;
  SoundRoot() {
    // Missing parents are created too, so assets needs no call of its own.
    std::filesystem::create_directories(dir.file("assets/sounds"));
    std::filesystem::create_directories(dir.file("scenes"));
    writeTextFile(dir.file("assets/sounds/beep.json"), goodPreset);
    writeTextFile(dir.file("assets/sounds/boop.json"), goodPreset);
  }
};

TEST(AudioSource, HeadlessPlaysAreRecordedInOrderForTheDump) {
  SoundRoot root;
  TestWorld tw(root.dir.path());
  // The source sits on a child so that the dump has to give a path, A/Child, and not just a name.
  GameObject& a = tw.build(R"({"name": "A", "children": [{"name": "Child", "components":
      [{"type": "AudioSource", "clip": "sounds/beep.json", "volume": 0.5}]}]})");
  GameObject& b = tw.build(R"({"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/boop.json"}]})");
  GameObject& off = tw.build(R"({"name": "Off", "active": false,
      "components": [{"type": "AudioSource", "clip": "sounds/beep.json"}]})");
  GameObject& pickup = tw.build(R"({"name": "Pickup", "active": false,
      "components": [{"type": "AudioSource", "clip": "sounds/boop.json", "playOnAwake": true}]})");

  b.getComponent<AudioSource>()->Play();
  a.child(0)->getComponent<AudioSource>()->Play();
  off.getComponent<AudioSource>()->Play();  // not active: silent and not recorded
  pickup.setActive(true);                   // plays as it is switched on
  b.getComponent<AudioSource>()->Play();    // the same player again

  // The order expected is that of the plays, not of building: B comes before A/Child although A
  // was built first. B appears twice because repeated plays are not merged.
  Value sounds = *dumpState(tw.world()).find("sounds");
  EXPECT_EQ(sounds.toJson(), R"([{"object":"B","clip":"boop"},{"object":"A/Child","clip":"beep"},)"
                             R"({"object":"Pickup","clip":"boop"},{"object":"B","clip":"boop"}])");
  EXPECT_FALSE(tw.world().module<AudioModule>().deviceOpen());
}

// The SDL_mixer path itself, on SDL's dummy output: opening, playing more
// clips than there are channels, and closing with sounds still playing.
TEST(AudioSource, PlaysThroughARealMixerAndClosesCleanly) {
  // This must come before openDevice, since SDL picks its output driver when audio is initialised.
  // The last argument replaces a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SoundRoot root;
  TestWorld tw(root.dir.path());
  AudioModule& audio = tw.world().module<AudioModule>();
  audio.openDevice();
  ASSERT_TRUE(audio.deviceOpen());
  GameObject& a = tw.build(R"({"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/beep.json"}]})");
  for (int i = 0; i < 40; ++i) a.getComponent<AudioSource>()->Play();
  // The count covers each Play call, whether or not a channel was free for it.
  EXPECT_EQ(audio.playCount(), 40u);
  // Shutting down by hand, with tw still in scope, lets the module be asked about its device
  // afterwards.
  internals(tw.world()).shutdown();
  EXPECT_FALSE(audio.deviceOpen());
}

TEST(AudioSource, ClipsAreSynthesisedOncePerWorld) {
  SoundRoot root;
  TestWorld tw(root.dir.path());
  GameObject& a = tw.build(R"({"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/beep.json"}]})");
  GameObject& b = tw.build(R"({"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/beep.json"}]})");
  GameObject* copy = tw.world().instantiate(a, Vec3(0));
  // Comparing the data handles, not the samples, shows that the clip is shared: two separate
  // synthesis runs would give equal samples but different handles.
  const auto& clip = a.getComponent<AudioSource>()->clip.data;
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip, b.getComponent<AudioSource>()->clip.data);
  EXPECT_EQ(clip, copy->getComponent<AudioSource>()->clip.data);
  EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(0.1 * soundSampleRate));
}

struct BadClip {
  const char* what;
  const char* preset;    // written to assets/sounds/bad.json (null: none)
  // This is JSON source with its own quotes, because the test splices it into the scene text as it
  // stands.
  const char* clip;      // the AudioSource's clip field
  const char* expected;  // the start of the first message
  // GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes
  // of the struct.
  friend void PrintTo(const BadClip& c, std::ostream* os) { *os << c.what; }
};

class BadClips : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClips, NameSceneObjectFieldAndPresetAndExit2) {
  SoundRoot root;
  if (GetParam().preset) writeTextFile(root.dir.file("assets/sounds/bad.json"), GetParam().preset);
  writeTextFile(root.dir.file("scenes/build.json"), R"({"scenes": ["s.json"]})");
  // With the first row the component reads {"type": "AudioSource", "clip": "sounds/ghost.json"},
  // and the closing text ends the component, the object and the scene in turn.
  writeTextFile(root.dir.file("scenes/s.json"), std::string(R"({"objects": [{"name": "Knife", "components": [)") +
                                                    R"({"type": "AudioSource", "clip": )" + GetParam().clip + "}]}]}");
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--root", root.dir.path()});
  EXPECT_EQ(r.status, 2);
  // The text may stand anywhere in the output, so a row can leave out the scene and object prefix.
  EXPECT_NE(r.output.find(GetParam().expected), std::string::npos) << r.output;
}

// In the envelope row 0.05 + 0.05 + 0.05 = 0.15 s exceeds the 0.1 s duration; the expected text
// stops at 0.15 so that further digits do not matter. The last row names a file that SoundRoot
// never writes, hence the same message as for a missing preset.
INSTANTIATE_TEST_SUITE_P(
    Table, BadClips,
    ::testing::Values(
        BadClip{"missing preset", nullptr, R"("sounds/ghost.json")",
                "scenes/s.json: Knife: AudioSource.clip: no asset at assets/sounds/ghost.json"},
        BadClip{"unknown wave", R"({"wave": "organ"})", R"("sounds/bad.json")",
                "scenes/s.json: Knife: AudioSource.clip: assets/sounds/bad.json: wave: expected one of sine, square"},
        BadClip{"volume out of range", R"({"volume": 2})", R"("sounds/bad.json")",
                "scenes/s.json: Knife: AudioSource.clip: assets/sounds/bad.json: volume: expected a value from 0 to 1"},
        BadClip{"unknown field", R"({"pitch": 3})", R"("sounds/bad.json")",
                "assets/sounds/bad.json: unknown field 'pitch'"},
        BadClip{"envelope longer than the sound",
                R"({"duration": 0.1, "attack": 0.05, "decay": 0.05, "release": 0.05})", R"("sounds/bad.json")",
                "assets/sounds/bad.json: duration: attack + decay + release (0.15"},
        BadClip{"not JSON", "{wave", R"("sounds/bad.json")", "AudioSource.clip: assets/sounds/bad.json: line 1"},
        BadClip{"not a preset file", nullptr, R"("sounds/beep.wav")",
                "scenes/s.json: Knife: AudioSource.clip: no asset at assets/sounds/beep.wav"}));

// Here the range check is on the component's own field, not on the preset's volume, and the scene
// is loaded in process so the error list can be read directly.
TEST(AudioSource, VolumeOutsideZeroToOneIsABadScene) {
  SoundRoot root;
  writeTextFile(root.dir.file("scenes/s.json"),
                R"({"objects": [{"name": "K", "components": [{"type": "AudioSource", "volume": 1.5}]}]})");
  TestWorld tw(root.dir.path());
  std::vector<std::string> errors;
  EXPECT_FALSE(tw.loader().loadSceneFile("scenes/s.json", errors));
  // Stops the test on an empty list, which the index below could not survive.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], "scenes/s.json: K: AudioSource.volume: expected a volume from 0 to 1");
}

}  // namespace
}  // namespace tb::test
