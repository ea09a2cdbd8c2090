// The juice game through the whole app, headless, driven by scripts: the
// first taps, the miss and its revive, the interstitial cadence, clusters,
// the drink's coins and the level's end, the knife menu, the keys, and scene
// data that the game relies on being checked at load.

#include <gtest/gtest.h>

#include <map>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Fast ads, so that videos pay and close within a script's seconds.
constexpr const char* fastAds = R"({"ads": {"loadLatency": 0.3, "rewardedSeconds": 1.0, "autoCloseSeconds": 1.5}})";
// A knife whose trigger passes beside every cluster: every throw misses.
const std::string missingKnife = "Knife:BoxCollider2D.offset=[3.2,0]";
// A knife whose trigger spans the screen: every throw cuts the whole cluster.
const std::string wideKnife = "Knife:BoxCollider2D.size=[12,2.3]";

// Plays scripts in one temporary data directory and keeps the dumps they ask for. The directory
// lives as long as the object, so a second run() on it starts from what the first one saved, as a
// restart of the game would.
class JuiceRun {
 public:
  // `script` names dumps as "@name"; they are read back by name.
  RunResult run(const std::string& script, double seconds, std::vector<std::string> extra = {}) {
    std::string text;
    // Replaces each "@name" by the path of a JSON file in the directory. A name runs to the end of
    // its line: in "0.2 dump @start\n" it is "start".
    for (std::size_t i = 0; i < script.size(); ++i) {
      if (script[i] != '@') {
        text += script[i];
        continue;
      }
      std::size_t end = script.find('\n', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      text += dir.file(name + ".json");
      names.push_back(name);
      // Steps back to just before the newline, so that the loop's increment lands on it and it is
      // copied; otherwise two script lines would run together.
      i = end - 1;
    }
    writeTextFile(dir.file("script.txt"), text);
    writeTextFile(dir.file("settings.json"), fastAds);
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "0",
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--data-dir",
                                     dir.path(),
                                     "--script",
                                     dir.file("script.txt"),
                                     "--settings",
                                     dir.file("settings.json")};
    // The extra arguments, such as --set and --pref, follow the fixed ones.
    args.insert(args.end(), extra.begin(), extra.end());
    RunResult r = runTwinblade(args);
    // Read after the program has ended. A dump that cannot be read leaves its entry as it was, so
    // the tests check the run's status before they look at dumps.
    for (const std::string& n : names) {
      std::string json, error;
      if (readTextFile(dir.file(n + ".json"), json)) parseJson(json, dumps[n], error);
    }
    // The next run collects its own names, while the dumps already read stay available under
    // theirs.
    names.clear();
    return r;
  }
  // Map entries do not move, so a reference taken here stays valid when later runs add dumps; a
  // run that reuses the name replaces its content. An unknown name gives an empty value.
  const Value& dump(const std::string& name) { return dumps[name]; }

  TempDir dir;

 private:
  std::vector<std::string> names;
  std::map<std::string, Value> dumps;
};

// The first object with this path, or null. Paths can repeat, as when a thrown knife and a waiting
// one are both "Knife". The pointer is into the dump and lives as long as it.
const Value* object(const Value& dump, const std::string& path) {
  for (const Value& o : dump.find("objects")->asArray())
    if (o.find("path")->asString() == path) return &o;
  return nullptr;
}
// Counts objects sharing a path, which is how the tests tell one knife from two.
int countObjects(const Value& dump, const std::string& path) {
  int n = 0;
  for (const Value& o : dump.find("objects")->asArray()) n += o.find("path")->asString() == path ? 1 : 0;
  return n;
}
// An object that is not in the dump counts as inactive, and one under an inactive parent does too.
bool active(const Value& dump, const std::string& path) {
  const Value* o = object(dump, path);
  return o && o->find("activeInHierarchy")->asBool();
}
std::string text(const Value& dump, const std::string& path) {
  const Value* o = object(dump, path);
  const Value* t = o ? o->find("text") : nullptr;
  return t ? t->asString() : "<none>";
}
// A field of the first component of the type, or null when the object or the component is not
// there. Tests that expect the field use the result directly.
const Value* field(const Value& dump, const std::string& path, const std::string& type, const std::string& name) {
  const Value* o = object(dump, path);
  if (!o) return nullptr;
  for (const Value& c : o->find("components")->asArray())
    if (c.find("type")->asString() == type) return c.find("fields")->find(name);
  return nullptr;
}
bool enabled(const Value& dump, const std::string& path, const std::string& type) {
  const Value* o = object(dump, path);
  // A missing object gives an empty list and so falls through to false; the range-for keeps the
  // temporary list alive while it runs.
  for (const Value& c : o ? o->find("components")->asArray() : std::vector<Value>{})
    if (c.find("type")->asString() == type) return c.find("enabled")->asBool();
  return false;
}
// A key that was never stored reads as 0, so an expected 0 means "not set or zero".
int storeInt(const Value& dump, const std::string& key) {
  const Value* v = dump.find("store")->find("ints")->find(key);
  return v ? static_cast<int>(v->asInt()) : 0;
}
// The camera's animator has a Playable number of its own, which the tests expect to agree with the
// one in KnifeScript. The object and its animator must be in the dump.
int cameraPlayable(const Value& dump) {
  return static_cast<int>(object(dump, "Main Camera")->find("animator")->find("integers")->find("Playable")->asInt());
}
// Counts ad events of one operation and kind. The list covers the run up to the dump, so later
// dumps of a run include the earlier events.
int adOps(const Value& dump, const std::string& op, const std::string& kind) {
  int n = 0;
  for (const Value& e : dump.find("ads")->asArray())
    n += e.find("op")->asString() == op && e.find("kind")->asString() == kind ? 1 : 0;
  return n;
}
double sliderValue(const Value& dump) { return object(dump, "Canvas/Hud/Slider")->find("value")->asDouble(); }

// The first tap, at 1.0 s, should start the level and the second, at 2.0 s, should throw. The
// later dumps sit on both sides of the two delays: 0.1 s and 0.35 s after the throw for the new
// knife at 0.2 s, and 1.2 s after it for the thrown knife's removal at 1 s.
TEST(Juice, AFreshStartShowsLevelOneAndTheFirstTapStartsTheLevelWithoutAThrow) {
  JuiceRun j;
  RunResult r = j.run(
      "0.2 dump @start\n"
      "1.0 tap 270 700\n"
      "1.1 dump @playing\n"
      "2.0 tap 270 700\n"
      "2.1 dump @thrown\n"
      "2.35 dump @next\n"
      "3.2 dump @later\n",
      3.3);
  ASSERT_EQ(r.status, 0) << r.output;
  const Value& start = j.dump("start");
  EXPECT_EQ(storeInt(start, "first"), 1);
  EXPECT_EQ(storeInt(start, "LevCount"), 1);
  EXPECT_EQ(text(start, "Canvas/Hud/Badge/Level"), "LEVEL 1");
  // Playable is 0 in the menu and 1 in play; the other tests read the game's state from it as
  // well.
  EXPECT_EQ(field(start, "Knife", "KnifeScript", "Playable")->asInt(), 0);
  EXPECT_TRUE(active(start, "Canvas/Menu/Title"));

  const Value& playing = j.dump("playing");
  EXPECT_EQ(field(playing, "Knife", "KnifeScript", "Playable")->asInt(), 1);
  EXPECT_EQ(cameraPlayable(playing), 1);
  EXPECT_FALSE(active(playing, "Canvas/Menu/Title"));
  EXPECT_FALSE(active(playing, "Canvas/Menu/KnivesButton"));
  // A reference to an object is dumped as its path, so the string found here leads to the cluster
  // itself.
  const Value* cluster = field(playing, "GameManager", "GameManager", "activeFruitCont");
  // Stops here when no cluster is set, since the next lines use the pointer.
  ASSERT_TRUE(cluster && cluster->isString());
  const Value* placed = object(playing, cluster->asString());
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(placed->find("position")->asArray()[0].asDouble(), 0, 0.01);
  EXPECT_NEAR(placed->find("position")->asArray()[1].asDouble(), 1.8, 0.01);
  // One knife, still at its resting height, shows that the starting tap was not taken as a throw
  // too.
  EXPECT_EQ(countObjects(playing, "Knife"), 1);
  EXPECT_NEAR(object(playing, "Knife")->find("position")->asArray()[1].asDouble(), -2.5, 0.2) << "nothing flew";

  // With a single knife in the dump, the height checked next can only be the thrown one's.
  EXPECT_EQ(countObjects(j.dump("thrown"), "Knife"), 1);
  EXPECT_GT(object(j.dump("thrown"), "Knife")->find("position")->asArray()[1].asDouble(), -1.0) << "thrown up";
  EXPECT_EQ(countObjects(j.dump("next"), "Knife"), 2) << "a new knife 0.2 s after the throw";
  EXPECT_EQ(countObjects(j.dump("later"), "Knife"), 1) << "the thrown knife is gone 1 s after its throw";
}

// The script first misses and revives through a video, then gives up six times. The video is
// started at 2.6 s and the fast settings close it after 1.5 s, so the revived state can be read at
// 4.6 s.
TEST(Juice, AMissShakesVibratesAndShowsGameOverAVideoRevivesAndEveryThirdGiveUpAsksForAnInterstitial) {
  JuiceRun j;
  std::string script =
      "0.5 tap 270 700\n"
      "1.5 tap 270 700\n"
      "1.95 dump @missed\n"
      "2.5 dump @over\n"
      "2.6 click Canvas/Panels/GameOver/WatchVideo\n"
      "4.6 dump @revived\n";
  // Give-ups: 1 at 6.0, then a start tap, a throw and a give-up every 4 s.
  script += "5.0 tap 270 700\n6.0 click Canvas/Panels/GameOver/NoThanks\n";
  // Each round starts, throws and gives up one second apart: k = 3 taps at 12 and 13 s and gives
  // up at 14 s, just before the dump at 14.5 s. With the give-up at 6 s counted as the first, k is
  // also the number of the give-up.
  for (int k = 2; k <= 6; ++k) {
    const int t = 4 * k;
    script += std::to_string(t) + " tap 270 700\n" + std::to_string(t + 1) + " tap 270 700\n" + std::to_string(t + 2) +
              " click Canvas/Panels/GameOver/NoThanks\n";
    if (k == 3) script += "14.5 dump @third\n";
    if (k == 5) script += "22.5 dump @fifth\n";
  }
  script += "26.5 dump @sixth\n";
  // Every throw has to miss, or the game over panel would not be there for the script to click.
  RunResult r = j.run(script, 27, {"--set", missingKnife});
  ASSERT_EQ(r.status, 0) << r.output;

  const Value& missed = j.dump("missed");
  EXPECT_EQ(missed.find("vibrations")->asInt(), 1);
  EXPECT_TRUE(object(missed, "Main Camera")->find("shaking")->asBool());
  EXPECT_TRUE(active(missed, "Canvas/Vignette"));
  // The dump is 0.45 s after the throwing tap, so the half second cannot have passed yet; the one
  // at 2.5 s comes after it.
  EXPECT_FALSE(active(missed, "Canvas/Panels/GameOver")) << "the panel waits half a second";
  EXPECT_TRUE(active(j.dump("over"), "Canvas/Panels/GameOver"));

  const Value& revived = j.dump("revived");
  EXPECT_FALSE(active(revived, "Canvas/Panels/GameOver"));
  EXPECT_TRUE(enabled(revived, "Knife", "SpriteRenderer")) << "the waiting knife is visible again";
  EXPECT_EQ(text(revived, "Canvas/Hud/Score"), "0");
  EXPECT_EQ(field(revived, "Knife", "KnifeScript", "Playable")->asInt(), 1) << "still playing";
  // The video pays exactly once, even though the ad goes on for half a second after its reward.
  EXPECT_EQ(adOps(revived, "reward", "rewarded"), 1);

  EXPECT_EQ(adOps(j.dump("third"), "show", "interstitial"), 1);
  // The count of give-ups starts over once the interstitial has been asked for.
  EXPECT_EQ(j.dump("third").find("classWide")->find("ButtonManager.maxAds")->asInt(), 0);
  // Still the one from the third give-up; the fourth and fifth add none, and the sixth brings the
  // second.
  EXPECT_EQ(adOps(j.dump("fifth"), "show", "interstitial"), 1);
  EXPECT_EQ(adOps(j.dump("sixth"), "show", "interstitial"), 2);
  EXPECT_EQ(storeInt(j.dump("sixth"), "LevCount"), 1) << "giving up replays the same level";
}

// The tap at 0.5 s starts the level and the four after it throw. The first drink has from 1.5 to
// 8.4 s to be made and to deliver its coins before they are counted.
TEST(Juice, ClustersCompleteIntoDrinksWhoseCoinsAreSavedAndTheLevelEndsAtTheFirstCutAfterAFullSlider) {
  JuiceRun j;
  // Each throw cuts the whole cluster; the next throw comes once the next cluster stands.
  RunResult r = j.run(
      "0.5 tap 270 700\n"
      "1.5 tap 270 700\n"
      "8.4 dump @coins\n"
      "8.5 tap 270 700\n"
      "12.0 tap 270 700\n"
      "15.5 tap 270 700\n"
      "16.0 dump @complete\n"
      "16.2 click Canvas/Panels/LevelComplete/NextLevel\n"
      "16.4 dump @next\n",
      16.5, {"--set", wideKnife});
  ASSERT_EQ(r.status, 0) << r.output;
  const Value& coins = j.dump("coins");
  // The store and the counter on screen must agree: coins that were shown but not saved would be
  // lost at a restart.
  EXPECT_EQ(storeInt(coins, "Coins"), 3) << "one drink's three coins reached the counter";
  EXPECT_EQ(text(coins, "Main Camera/CoinCounter/Count"), "3");
  EXPECT_EQ(field(coins, "Kitchen/Mixer", "MixerScript", "FruitCount")->asInt(), 0);

  const Value& complete = j.dump("complete");
  EXPECT_TRUE(active(complete, "Canvas/Panels/LevelComplete"));
  // The last throw cuts again after the slider has filled, and the value must still be exactly 1.
  EXPECT_DOUBLE_EQ(sliderValue(complete), 1.0);

  const Value& next = j.dump("next");
  EXPECT_FALSE(active(next, "Canvas/Panels/LevelComplete"));
  EXPECT_EQ(storeInt(next, "LevCount"), 2);
  EXPECT_EQ(text(next, "Canvas/Hud/Badge/Level"), "LEVEL 2");
  // Unlike the first level, this one gets no starting tap: the script clicks the button and dumps
  // 0.2 s later.
  EXPECT_EQ(field(next, "Knife", "KnifeScript", "Playable")->asInt(), 1) << "the next level starts at once";
  EXPECT_EQ(cameraPlayable(next), 1);
  EXPECT_NE(text(next, "Canvas/Hud/Score"), "0") << "the score carries into the next level";
}

// Twenty coins pay for entry 3 and leave nothing for entry 4, so the second click leads to a
// video. It is clicked at 1.5 s, and the dump at 5.0 s leaves room for the ad to pay and close.
TEST(Juice, TheKnifeMenuSellsForTwentyCoinsOffersAVideoBelowAndTheChoiceOutlivesARestart) {
  JuiceRun j;
  RunResult r = j.run(
      "0.5 click Canvas/Menu/KnivesButton/Button\n"
      "1.0 click Canvas/KnifeMenu/Board/Entries/3\n"
      "1.2 dump @bought\n"
      "1.5 click Canvas/KnifeMenu/Board/Entries/4\n"
      "1.7 dump @short\n"
      "5.0 dump @unlocked\n"
      "5.2 key back\n"
      "5.8 dump @closed\n",
      6, {"--pref", "Coins=20"});
  ASSERT_EQ(r.status, 0) << r.output;
  const Value& bought = j.dump("bought");
  EXPECT_EQ(storeInt(bought, "Coins"), 0);
  // KnifeSel followed by a number is 1 for a knife that is owned, while KnifeSel alone holds the
  // number of the chosen one. Knife 0 counts as owned without being bought.
  EXPECT_EQ(storeInt(bought, "KnifeSel3"), 1);
  EXPECT_EQ(storeInt(bought, "KnifeSel"), 3);
  EXPECT_EQ(storeInt(bought, "KnifeSel0"), 1);
  EXPECT_EQ(field(bought, "Knife", "SpriteRenderer", "sprite")->asString(), "sprites/juice/knife/knife_3.svg");
  // The outline marks the chosen entry and must leave the former one; the lock marks an entry not
  // yet owned.
  EXPECT_TRUE(enabled(bought, "Canvas/KnifeMenu/Board/Entries/3", "Outline"));
  EXPECT_FALSE(enabled(bought, "Canvas/KnifeMenu/Board/Entries/0", "Outline"));
  EXPECT_FALSE(active(bought, "Canvas/KnifeMenu/Board/Entries/3/Lock"));
  EXPECT_TRUE(active(bought, "Canvas/KnifeMenu/Board/Entries/4/Lock"));
  EXPECT_EQ(text(bought, "Main Camera/CoinCounter/Count"), "0");

  const Value& shortOf = j.dump("short");
  // The comparison is exact, so the space at the end belongs to the expected text.
  EXPECT_EQ(text(shortOf, "Canvas/KnifeMenu/Board/Message"), "YOU NEED MORE ");
  EXPECT_EQ(storeInt(shortOf, "KnifeSel4"), 0);
  EXPECT_EQ(adOps(shortOf, "show", "rewarded"), 1) << "a video is offered instead";

  const Value& unlocked = j.dump("unlocked");
  EXPECT_EQ(storeInt(unlocked, "KnifeSel4"), 1) << "paid by the video once focus came back";
  EXPECT_EQ(storeInt(unlocked, "KnifeSel"), 4);
  // The video unlocked the knife in place of coins: the balance has not gone below zero, nor did
  // the ad add to it.
  EXPECT_EQ(storeInt(unlocked, "Coins"), 0);
  EXPECT_FALSE(active(j.dump("closed"), "Canvas/KnifeMenu")) << "the back key closed the menu";

  // A restart shows the chosen knife on the throwing knife; 19 coins buy nothing.
  r = j.run(
      "0.2 dump @restart\n"
      "0.5 click Canvas/Menu/KnivesButton/Button\n"
      "1.0 click Canvas/KnifeMenu/Board/Entries/5\n"
      "1.2 dump @nineteen\n",
      1.3, {"--pref", "Coins=19"});
  ASSERT_EQ(r.status, 0) << r.output;
  // The second run uses the same data directory, so the choice made through the video is still
  // stored. Its --pref replaces the coins and leaves the knives alone.
  EXPECT_EQ(field(j.dump("restart"), "Knife", "SpriteRenderer", "sprite")->asString(),
            "sprites/juice/knife/knife_4.svg");
  const Value& nineteen = j.dump("nineteen");
  // One coin short of the price: the click must neither take coins nor unlock the knife.
  EXPECT_EQ(storeInt(nineteen, "Coins"), 19);
  EXPECT_EQ(storeInt(nineteen, "KnifeSel5"), 0);
  EXPECT_EQ(text(nineteen, "Canvas/KnifeMenu/Board/Message"), "YOU NEED MORE ");
}

// The same key is pressed in the menu and in play, and it should open the exit menu in play alone.
// The script then answers No and goes on playing, opens it again and answers Yes.
TEST(Juice, TheBackKeyOpensTheExitMenuOnlyWhilePlayingAndTheDeleteKeyWipesEverything) {
  JuiceRun j;
  RunResult r = j.run(
      "0.3 key back\n"
      "0.5 dump @menu\n"
      "1.0 tap 270 700\n"
      "1.8 key back\n"
      "2.0 dump @exit\n"
      "2.2 click Canvas/Panels/ExitMenu/Box/No\n"
      "2.4 dump @resumed\n"
      "2.6 key back\n"
      "2.8 click Canvas/Panels/ExitMenu/Box/Yes\n"
      "3.0 dump @left\n"
      "3.5 key delete\n"
      "3.7 dump @wiped\n",
      3.8, {"--pref", "Coins=7", "--pref", "KnifeSel5=1"});
  // The two --pref values put a coin count and an owned knife in the store, so the wipe at the end
  // has more to remove than what a start writes by itself.
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(active(j.dump("menu"), "Canvas/Panels/ExitMenu"));
  EXPECT_TRUE(active(j.dump("exit"), "Canvas/Panels/ExitMenu"));
  EXPECT_FALSE(active(j.dump("resumed"), "Canvas/Panels/ExitMenu"));
  EXPECT_EQ(field(j.dump("resumed"), "Knife", "KnifeScript", "Playable")->asInt(), 1);
  const Value& left = j.dump("left");
  EXPECT_FALSE(active(left, "Canvas/Panels/ExitMenu"));
  // After Yes the game is back in the state of a fresh start: both Playable values are 0, the
  // title shows and the level is unchanged.
  EXPECT_EQ(field(left, "Knife", "KnifeScript", "Playable")->asInt(), 0);
  EXPECT_EQ(cameraPlayable(left), 0);
  EXPECT_TRUE(active(left, "Canvas/Menu/Title"));
  EXPECT_EQ(storeInt(left, "LevCount"), 1);
  // Not even the keys written at a fresh start, such as LevCount, may be left or written again by
  // the time of the dump.
  EXPECT_TRUE(j.dump("wiped").find("store")->find("ints")->asObject().empty());
}

TEST(Juice, SceneDataTheGameReliesOnIsCheckedAtLoad) {
  // One override and the message it must cause; an empty message means that the scene has to load.
  struct Case {
    std::string set;
    std::string message;
  };
  // Each of the first three breaks another kind of link: a reference set to null, a picture list
  // with one entry (so that entry 1 is the first without a picture), and a handler placed on a
  // button outside the exit menu.
  const Case cases[] = {
      {"GameManager:GameManager.FruitStorage=null",
       "scenes/juice.json: GameManager: GameManager.FruitStorage: needs the storage object"},
      {"Knife:KnifeScript.Knifes=[\"sprites/juice/knife/knife_0.svg\"]",
       "scenes/juice.json: Canvas/KnifeMenu/Board/Entries/1: KnifeSel: entry '1' names no picture"},
      {"Canvas/Panels/GameOver/NoThanks:Button.onClick=[{\"call\": \"ButtonManager.ExitYes\"}]",
       "scenes/juice.json: Canvas/Panels/GameOver/NoThanks: ButtonManager.ExitYes: the button's grandparent must be "
       "the exit menu"},
      {"Kitchen/Mixer:MixerScript.FruitCount=0", ""},  // a harmless override: the scene still loads
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so nothing saved by one run reaches the next.
    TempDir dir;
    RunResult r = runTwinblade({"--headless", "--frames", "2", "--data-dir", dir.path(), "--set", c.set});
    // Two frames are enough, as the checks happen while the scene loads.
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << c.set << "\n" << r.output;
      continue;
    }
    EXPECT_EQ(r.status, 2) << c.set;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.set << "\n" << r.output;
  }
}

TEST(Juice, TheMenuOpensThePrivacyPageAndTheKnifeThrowGame) {
  JuiceRun j;
  RunResult r = j.run(
      "0.5 click Canvas/Menu/PolicyButton/Button\n"
      "0.7 dump @policy\n"
      "1.0 click Canvas/Menu/KnifeGameButton/Button\n"
      "1.3 dump @knife\n",
      1.4);
  ASSERT_EQ(r.status, 0) << r.output;
  const auto& urls = j.dump("policy").find("urls")->asArray();
  // One click must open one page; the size is also checked first because the next line reads the
  // first element.
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].asString(), "https://example.com/twinblade/privacy") << "the links block's placeholder";
  // The knife-throw game skips its menu and its banner: straight into a run.
  const Value& knife = j.dump("knife");
  // The scene is given as its build index: 0 is the juice game, 1 the knife-throw game.
  EXPECT_EQ(knife.find("scene")->asInt(), 1);
  const Value& classWide = *knife.find("classWide");
  EXPECT_EQ(classWide.find("Game_Controller.gameState")->asString(), "GAME");
  EXPECT_FALSE(classWide.find("Game_Controller.autoStart")->asBool());
  // Looks through the ad events up to the dump. The banner may appear in them for other
  // operations, such as loading, but not as shown.
  for (const Value& e : knife.find("ads")->asArray())
    EXPECT_FALSE(e.find("unit")->asString() == "knife-throw-banner" && e.find("op")->asString() == "show");
}

// The game plays itself here, so the checks are lower bounds rather than exact results.
TEST(Juice, AutoplayCompletesSeveralLevelsInTwoMinutesWithoutAnErrorOfItsOwn) {
  TempDir dir;
  RunResult r = runTwinblade(
      {"--headless", "--autoplay", "--seconds", "120", "--data-dir", dir.path(), "--dump", dir.file("end.json")});
  ASSERT_EQ(r.status, 0) << r.output;
  std::string json, error;
  Value end;
  ASSERT_TRUE(readTextFile(dir.file("end.json"), json));
  ASSERT_TRUE(parseJson(json, end, error)) << error;
  // A fresh store starts at level 1, so level 3 means that levels 1 and 2 were completed.
  EXPECT_GE(storeInt(end, "LevCount"), 3) << "at least two levels completed";
  EXPECT_GT(storeInt(end, "Coins"), 0);
  // The only error lines allowed are the ad wrapper's own.
  const char* adLines[] = {"Interstitial ad is not ready yet.", "interstitial ad failed to load an ad with error : ",
                           "Rewarded ad failed to load an ad with error : ",
                           "Interstitial ad failed to open full screen content with error : ",
                           "Rewarded ad failed to open full screen content with error : "};
  for (const Value& e : end.find("log")->asArray()) {
    if (e.find("level")->asString() != "error") continue;
    const std::string m = e.find("message")->asString();
    bool ads = false;
    // rfind with position 0 can match only at the start of the message, which makes this a prefix
    // test: several of these lines go on with the text of the particular error.
    for (const char* a : adLines) ads = ads || m.rfind(a, 0) == 0;
    EXPECT_TRUE(ads) << m;
  }
}

}  // namespace
}  // namespace tb::test
