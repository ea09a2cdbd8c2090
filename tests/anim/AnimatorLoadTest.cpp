/*
 * Checks how bad animation controllers are reported when a scene loads, and how good and bad ones
 * behave in a full run of the app. The table-driven test writes one faulty controller per row,
 * loads a scene that uses it and compares the start of the first error. The later tests cover a
 * missing controller file, a headless run whose dump is read back, and a run that must stop with
 * an error status. Each test writes its files into the fixture's temporary root before it loads or
 * runs anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/Json.h"
#include "tests/anim/AnimProbe.h"

namespace tb::test {
namespace {

// One row of the table. PrintTo makes a failing row show up by its description instead of as raw
// bytes.
struct BadAnim {
  const char* what;
  const char* controller;  // written to assets/animations/c.json
  const char* expected;    // the start of the first message
  friend void PrintTo(const BadAnim& c, std::ostream* os) { *os << c.what; }
};

// Joins the temporary root and world of AnimFixture with a BadAnim parameter, so each row starts
// from a fresh root.
class BadAnimations : public AnimFixture, public ::testing::WithParamInterface<BadAnim> {};

// The message must lead from the outside in: scene file, object, component field, then the asset
// and the place inside it.
TEST_P(BadAnimations, NameSceneObjectFieldAndWhereInTheAsset) {
  controller("c", GetParam().controller);
  // Drink carries an AnimProbe so that rows can name real fields and operations and still fail on
  // one detail. The child Glass exists, so the path "Glass/Ice" fails at its second step and not
  // at its first.
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [{"name": "Drink", "components": [
      {"type": "AnimProbe"}, {"type": "Animator", "controller": "animations/c.json"}],
      "children": [{"name": "Glass"}]}]})");
  std::vector<std::string> errors;
  EXPECT_FALSE(tw->loader().loadSceneFile("scenes/s.json", errors));
  // ASSERT and not EXPECT, because errors[0] is read below and an empty vector would make that
  // undefined.
  ASSERT_FALSE(errors.empty());
  const std::string prefix = "scenes/s.json: Drink: Animator.controller: ";
  // Only the start is compared, so a message may go on with more detail. substr stops at the end
  // of a shorter message, which then compares unequal and does not throw. The full text is printed
  // on failure.
  EXPECT_EQ(errors[0].substr(0, prefix.size() + std::string(GetParam().expected).size()), prefix + GetParam().expected)
      << errors[0];
  // A failed load must leave no objects behind, not even the parts of the scene that were fine.
  EXPECT_TRUE(tw->world().roots().empty());
}

// Each controller aims at one fault, so the first message is the one under test. Some rows turn on
// a small difference: "Fruithit" against the declared "FruitHit" shows that trigger names are
// case-sensitive, and [1, 1, 1] gives three numbers to tint, a Vec4 of four. Indices in the
// expected paths count from 0, so keys [[1, 1], [0.5, 2]] are reported at keys[1], the first key
// that goes back. A new row needs the exact wording of the message up to the point where it stops
// comparing.
INSTANTIATE_TEST_SUITE_P(
    Table, BadAnimations,
    ::testing::Values(
        BadAnim{"an operation no component has",
                R"({"states": [{"name": "Pour", "events": [{"time": 0.5, "call": "CoinDes"}]}]})",
                "assets/animations/c.json: Pour.events[0]: no component of this object has an operation 'CoinDes'"},
        BadAnim{"an argument the operation does not take",
                R"({"states": [{"name": "Pour", "events": [{"time": 0, "call": "Coins", "arg": 2}]}]})",
                "assets/animations/c.json: Pour.events[0].arg: does not fit the argument of 'Coins'"},
        BadAnim{"a field no component has",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "SpriteRenderer.color", "keys": [[0, 1]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0]: 'Drink' has no SpriteRenderer with a field 'color'"},
        BadAnim{"keys that do not fit the field",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "AnimProbe.tint", "keys": [[0, [1, 1, 1]]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0]: AnimProbe.tint holds 4 number(s), the keys 3"},
        BadAnim{"a field that cannot be animated",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "AnimProbe.label", "keys": [[0, 1]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0]: AnimProbe.label holds no number"},
        BadAnim{
            "a child that is not there",
            R"({"states": [{"name": "Pour", "tracks": [{"target": "active", "object": "Glass/Ice", "keys": [[0, true]]}]}]})",
            "assets/animations/c.json: Pour.tracks[0]: no object 'Glass/Ice' below this object"},
        BadAnim{"an unknown target",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "colour", "keys": [[0, 1]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0].target: unknown target 'colour'"},
        BadAnim{"a key that does not fit its target",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "position", "keys": [[0, [0, 0]], [1, 3]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0].keys[1]: this value does not fit a 'position' track"},
        BadAnim{"key times going back",
                R"({"states": [{"name": "Pour", "tracks": [{"target": "scale", "keys": [[1, 1], [0.5, 2]]}]}]})",
                "assets/animations/c.json: Pour.tracks[0].keys[1]: key times must start at 0 or later"},
        BadAnim{"a transition to no state", R"({"states": [{"name": "Pour", "transitions": [{"to": "Spill"}]}]})",
                "assets/animations/c.json: Pour.transitions[0].to: names no state of this controller"},
        BadAnim{
            "a condition on an unknown parameter",
            R"({"states": [{"name": "A", "transitions": [{"to": "A", "when": [{"param": "Playable", "equals": 1}]}]}]})",
            "assets/animations/c.json: A.transitions[0].when[0].param: names no integer parameter"},
        BadAnim{
            "an unknown trigger",
            R"({"triggers": ["FruitHit"], "anyState": [{"to": "A", "when": [{"trigger": "Fruithit"}]}], "states": [{"name": "A"}]})",
            "assets/animations/c.json: anyState[0].when[0].trigger: names no trigger of this controller"},
        BadAnim{"an event after the end of its clip",
                R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "call": "Coins"}]}]})",
                "assets/animations/c.json: A.events[0].time: the event comes after the end of the clip"},
        BadAnim{"no states", R"({"integers": {"Playable": 0}})",
                "assets/animations/c.json: states: expected a non-empty array of states"},
        BadAnim{"an unknown key", R"({"states": [{"name": "A", "speed": 2}]})",
                "assets/animations/c.json: A: unknown key 'speed'"},
        BadAnim{"an unknown key of a track",
                R"({"states": [{"name": "A", "tracks": [{"target": "scale", "keys": [[0, 1]], "curve": "ease"}]}]})",
                "assets/animations/c.json: A.tracks[0]: unknown key 'curve'"},
        BadAnim{"a key that is not [time, value]",
                R"({"states": [{"name": "A", "tracks": [{"target": "scale", "keys": [[0]]}]}]})",
                "assets/animations/c.json: A.tracks[0].keys[0]: expected [time, value]"},
        BadAnim{"a starting value that is no integer", R"({"integers": {"Playable": 0.5}, "states": [{"name": "A"}]})",
                "assets/animations/c.json: integers.Playable: expected an integer"},
        BadAnim{"two states of one name", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                "assets/animations/c.json: A: two states have this name"},
        BadAnim{
            "a trigger condition with a comparison",
            R"({"triggers": ["Hit"], "states": [{"name": "A", "transitions": [{"to": "A", "when": [{"trigger": "Hit", "equals": 1}]}]}]})",
            "assets/animations/c.json: A.transitions[0].when[0]: a trigger condition takes no other key"}));

// No controller is written here, so the failure comes from the lookup of the file and not from its
// content. The message names the path with the assets/ folder in front, although the scene gives
// it without.
TEST_F(AnimFixture, AMissingControllerIsABadScene) {
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [{"name": "Cam", "components": [
      {"type": "Animator", "controller": "animations/camera.json"}]}]})");
  std::vector<std::string> errors;
  EXPECT_FALSE(tw->loader().loadSceneFile("scenes/s.json", errors));
  ASSERT_FALSE(errors.empty());
  // The whole message is compared this time, so nothing may follow the path.
  EXPECT_EQ(errors[0], "scenes/s.json: Cam: Animator.controller: no asset at assets/animations/camera.json");
}

// The whole path through the app: a clip event plays a sound, and the dump
// shows the animator's state and parameters and the sound.
TEST_F(AnimFixture, ThroughTheAppAnEventPlaysASoundAndTheDumpShowsBoth) {
  std::filesystem::create_directories(dir.file("assets/sounds"));
  writeTextFile(dir.file("assets/sounds/coin.json"), R"({"wave": "sine", "duration": 0.2})");
  // Playable starts at 0 and the transition asks for 0, so Idle moves on to Pop without any input.
  // Pop does not loop, so its event at 0.25 s calls Play once. CoinCollected is declared but not
  // set.
  controller("counter", R"({"integers": {"Playable": 0}, "triggers": ["CoinCollected"], "states": [
      {"name": "Idle", "transitions": [{"to": "Pop", "when": [{"param": "Playable", "equals": 0}]}]},
      {"name": "Pop", "length": 0.5, "events": [{"time": 0.25, "call": "Play"}]}]})");
  // The app takes its scenes from this list, so the run needs it as well as the scene file.
  writeTextFile(dir.file("scenes/build.json"), R"({"scenes": ["s.json"]})");
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [{"name": "Counter", "components": [
      {"type": "AudioSource", "clip": "sounds/coin.json"},
      {"type": "Animator", "controller": "animations/counter.json"}]}]})");
  const std::string dump = dir.file("dump.json");
  RunResult r = runTwinblade({"--headless", "--frames", "60", "--root", dir.path(), "--dump", dump});
  // The output is attached to the failure, since a run that stopped early explains itself there.
  // Without a good exit the dump below may not exist.
  ASSERT_EQ(r.status, 0) << r.output;
  Value doc;
  std::string error;
  ASSERT_TRUE(readJsonFile(dump, doc, error)) << error;
  // The comparison is on the serialized text, so key order counts too. The clip shows as "coin",
  // without its folder or extension, and a second call of Play would add a second entry.
  EXPECT_EQ(doc.find("sounds")->toJson(), R"([{"object":"Counter","clip":"coin"}])");
  const Value& counter = doc.find("objects")->asArray()[0];
  // Playable keeps its 0 because a transition only reads an integer. The triggers array is empty
  // although CoinCollected is declared: it lists triggers that are set, not those that exist.
  EXPECT_EQ(counter.find("animator")->toJson(), R"({"state":"Pop","integers":{"Playable":0},"triggers":[]})");
}

// The same kind of fault as in the table, but seen from outside the process: the exit status and
// the printed text are all that the caller gets.
TEST_F(AnimFixture, ThroughTheAppABadAnimationExitsWith2BeforeTheFirstFrame) {
  // "Deact" is no operation of the Animator, the only component on Coin, so the scene cannot load.
  controller("c", R"({"states": [{"name": "A", "events": [{"time": 0, "call": "Deact"}]}]})");
  writeTextFile(dir.file("scenes/build.json"), R"({"scenes": ["s.json"]})");
  writeTextFile(dir.file("scenes/s.json"), R"({"objects": [{"name": "Coin", "components": [
      {"type": "Animator", "controller": "animations/c.json"}]}]})");
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--root", dir.path()});
  EXPECT_EQ(r.status, 2);
  // Searched for and not compared, as the output may hold other lines around the message.
  EXPECT_NE(r.output.find("scenes/s.json: Coin: Animator.controller: assets/animations/c.json: A.events[0]: no "
                          "component of this object has an operation 'Deact'"),
            std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace tb::test
