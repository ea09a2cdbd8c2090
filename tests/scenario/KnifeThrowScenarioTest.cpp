// The knife-throw scene through the whole app, headless: the autoplay bot
// playing for two minutes, and bad scene data stopping the app before the
// first frame with the file, the object and the field.

#include <gtest/gtest.h>

#include <set>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Runs the whole game through runTwinblade and judges it only from outside: by exit status, by
// printed output and by the JSON state written with --dump. The long run goes first through the
// status check and then through readDump, whose value supplies the log, the class-wide fields and
// the stored integers. The load checks need no dump, since such a run has to end with an error
// status and a message. Each run gets its own arguments and the tests share no state.
Value readDump(const std::string& file) {
  std::string text, error;
  Value dump;
  EXPECT_TRUE(readTextFile(file, text));
  EXPECT_TRUE(parseJson(text, dump, error)) << error;
  return dump;
}

TEST(KnifeThrowScenario, AutoplayClearsStagesForTwoMinutesWithoutAnUnexpectedError) {
  TempDir dir;
  RunResult r = runTwinblade({"--headless", "--scene", "knife", "--autoplay", "--seconds", "120", "--data-dir",
                              dir.path(), "--dump", dir.file("end.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  // Reached only after status 0, because the dump is written by the run itself and would mean
  // nothing after a failed one.
  const Value dump = readDump(dir.file("end.json"));
  // At start-up nothing has loaded yet when the menu asks for its interstitial.
  const std::set<std::string> expected = {"Interstitial ad is not ready yet."};
  // Only entries of level "error" count, and the whole message must equal one in the expected set,
  // so a longer or reworded message fails the test.
  for (const Value& e : dump.find("log")->asArray()) {
    if (e.find("level")->asString() != "error") continue;
    EXPECT_TRUE(expected.count(e.find("message")->asString())) << e.find("message")->asString();
  }
  const Value& classWide = *dump.find("classWide");
  // Lower bounds, so a bot that gets further still passes; the SHOP0 entry below must match
  // exactly.
  EXPECT_GE(classWide.find("Knife_Manager.level")->asInt(), 4);
  EXPECT_GE(classWide.find("Game_Controller.BESTSCORE")->asInt(), 24);
  EXPECT_EQ(dump.find("store")->find("ints")->find("SHOP0")->asInt(), 1);
}

TEST(KnifeThrowScenario, SceneDataTheGameReliesOnIsCheckedAtLoad) {
  // The set text goes to --set as object:Component.field=value, where a leading @ addresses an
  // object of a template. The message is a fragment to be found in the output, so a case may leave
  // out the file name at its start.
  struct Case {
    const char* set;
    const char* message;
  };
  const Case cases[] = {
      {"@KT_Log0:Trunk_Behavior.trunkPartsContainer=null",
       "scenes/templates/KT_Log0.json: KT_Log0: Trunk_Behavior.trunkPartsContainer: needs the object that holds"},
      {R"(@KT_Log2:Trunk_Behavior.trunkPartsContainer="KT_Log2/Body")",
       "KT_Log2: Trunk_Behavior.trunkPartsContainer: 'Body' must be the log's first child"},
      {"Knife Manager:Knife_Manager.trunkPrefabs=[]",
       "scenes/knife_throw.json: Knife Manager: Knife_Manager.trunkPrefabs: needs at least one log template"},
      {R"(Knife Manager:Knife_Manager.trunkPrefabs=[{"template": "KT_Knife"}])",
       "Knife_Manager.trunkPrefabs: entry 0 must be a log template with a Trunk_Behavior"},
      {"Knife Manager:Knife_Manager.knifeInitialPos=null", "Knife_Manager.knifeInitialPos: needs the marker"},
      {"@KT_Knife:Knife_Controller.thisRigidbody=null", "Knife_Manager.knifePrefab: the knife's Knife_Controller"},
      {"Sounds:Sounds_Manager.KiwiSound=null", "Sounds: Sounds_Manager.KiwiSound: must name an object"},
      {"Game Controller:Game_Controller.PAUSE=null", "Game Controller: Game_Controller.PAUSE: must name"},
      {"Canvas/Shop/Panel/Characters:Shop_Manager.CharacterSprites=[]",
       "Canvas/Shop/Panel/Characters: Shop_Manager.CharacterSprites: needs a picture for each of the 8 entries"},
      {"Canvas/Shop/Panel/Characters/Entry3:Character_Shop.price=-1", "Character_Shop.price: must not be negative"},
      {"@KT_Log1/Kiwi0:Kiwi_Behavior.kiwiHalfOne=null", "KT_Log1/Kiwi0: Kiwi_Behavior.kiwiHalfOne: needs a half"},
      {"Canvas/Game/Stage:Stage_Text.thisText=null", "Canvas/Game/Stage: Stage_Text.thisText: must name"},
  };
  // One run per case with a single changed field, so the message can only come from that change.
  // The checks inside are EXPECTs, which lets the remaining cases run after one fails.
  for (const Case& c : cases) {
    RunResult r = runTwinblade({"--headless", "--scene", "knife", "--frames", "1", "--set", c.set});
    EXPECT_EQ(r.status, 2) << c.set;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.set << "\n" << r.output;
  }
}

}  // namespace
}  // namespace tb::test
