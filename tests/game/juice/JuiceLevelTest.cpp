// The juice level flow in process, on the real juice scene: the slider's
// single-precision counting, the mixer's count and its 0.8 s pause, and saved
// values out of range.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/ParticleEffect.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/juice/CoinScript.h"
#include "game/juice/FruitBlastScript.h"
#include "game/juice/GameManager.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/KnifeScript.h"
#include "game/juice/MixerScript.h"
#include "game/progress/Progress.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class JuiceLevel : public ::testing::Test {
 protected:
  // Saved values are written before the scene loads, as a previous run would have left them.
  void load(const std::vector<std::pair<std::string, int>>& saved = {}) {
    std::string error;
    ASSERT_TRUE(tw.loader().loadBuildList(error)) << error;
    for (const auto& [key, value] : saved) Prefs::setInt(key, value);
    // The saved values have to be in Prefs by now, since the scene's objects read them as they
    // start. The two frames after it let those starts run. A second call loads the scene afresh,
    // so the three pointers are looked up again each time.
    ASSERT_TRUE(internals(w).loadSceneNow(0));
    tw.frames(2);
    gm = w.findObjectOfType<GameManager>();
    mixer = w.findObjectOfType<MixerScript>();
    knife = KnifeScript::sceneKnife(w);
    ASSERT_TRUE(gm && mixer && knife);
  }
  // SliderSet moves only the target, and the shown value follows over the next frames. The default
  // of 30 gives it half a second to catch up.
  void cut(int frames = 30) {
    gm->SliderSet();
    tw.frames(frames);
  }
  float shown() const { return gm->LevelSlider->value(); }
  GameObject& piece(const char* tag, Color juice) {
    GameObject& p = tw.build(std::string(R"({"name": "Piece", "tag": ")") + tag + R"(", "children": [
        {"name": "Splash", "active": false, "components": [{"type": "ParticleEffect"}]}]})");
    // The splash's start colour is what the mixer takes as the colour of the juice, as the check
    // on layer 0 shows.
    p.child(0)->getComponent<ParticleEffect>()->startColor = juice;
    return p;
  }
  // Calls the mixer's trigger handler directly, so a piece counts at once and no physics step or
  // flight is needed.
  void arrive(GameObject& p) {
    Contact c;
    c.otherObject = p.handle();
    c.otherTag = p.tag();
    mixer->onTriggerEnter(c);
  }
  GameObject& layer(std::size_t i) { return *mixer->gameObject().child(0)->child(i); }

  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  GameManager* gm = nullptr;
  MixerScript* mixer = nullptr;
  KnifeScript* knife = nullptr;
};

TEST_F(JuiceLevel, TheLevelCompletesAtTheFirstCutAfterTheSliderShowsFull) {
  struct Case {
    int level;
    int cutsToFill;  // the cut whose step takes the target past 1, in single precision
  };
  // At level 1 ten steps of 0.1 add up to 1.0000001 in single precision, so the tenth cut already
  // passes 1. At level 4 the sum after 40 cuts is still no more than 1, and it takes the 41st.
  for (const Case c : {Case{1, 10}, Case{4, 41}}) {
    load({{"first", 1}, {"LevCount", c.level}});
    for (int i = 1; i < c.cutsToFill; ++i) cut();
    EXPECT_LE(gm->sliderTarget(), 1.0f) << "level " << c.level;
    // Two seconds let the shown value reach its end. Completion depends on that value and not on
    // the target, so the level is still open here and only the next cut closes it.
    cut(120);
    EXPECT_GT(gm->sliderTarget(), 1.0f) << "level " << c.level;
    EXPECT_EQ(shown(), 1.0f) << "the slider holds its value in range and shows full";
    EXPECT_FALSE(gm->LevComp->activeInHierarchy());
    cut(1);
    EXPECT_TRUE(gm->LevComp->activeInHierarchy()) << "level " << c.level;
  }
}

TEST_F(JuiceLevel, ACutBeforeTheSliderHasCaughtUpAddsAStepAndALevelCounterOfZeroCountsAsOne) {
  load();
  for (int i = 0; i < 10; ++i) gm->SliderSet();  // no frame between: the shown value is still 0
  EXPECT_EQ(gm->sliderTarget(), 1.0000001f);
  // The target is already past 1, but the slider shows 0 because no frame has run. The eleventh
  // call therefore adds another step instead of completing the level.
  gm->SliderSet();
  EXPECT_FALSE(gm->LevComp->activeInHierarchy());
  EXPECT_FLOAT_EQ(gm->sliderTarget(), 1.1f);

  // A wipe while the scene runs leaves the counter at 0: the step stays finite.
  progress::deleteAll();
  // Loading again also puts the target back to 0, so the single step that follows gives 0.1 and
  // not 1.2.
  gm->SliderLoad();
  EXPECT_EQ(gm->LevelText->text, "LEVEL 1");
  gm->SliderSet();
  EXPECT_FLOAT_EQ(gm->sliderTarget(), 0.1f);
}

TEST_F(JuiceLevel, TheLastCountedPieceCompletesTheClusterAndTheNextComesWithTheDrinkAfterAPause) {
  load();
  knife->autoLoadNext();  // playing, with a cluster
  tw.frames(1);
  GameObject* first = gm->activeFruitCont.get();
  ASSERT_NE(first, nullptr);
  const int n = mixer->totalFruit();
  ASSERT_EQ(static_cast<std::size_t>(n), first->childCount());
  const Color juice{0.9f, 0.3f, 0.2f, 1};
  // One piece fewer than the cluster holds, so that the extra piece would complete it if it were
  // counted.
  for (int i = 0; i + 1 < n; ++i) arrive(piece("Cutted", juice));
  GameObject& extra = piece("CuttedExtra", juice);
  arrive(extra);
  EXPECT_EQ(mixer->fruitCount(), n - 1) << "an extra piece only splashes";
  EXPECT_EQ(extra.childCount(), 0u) << "its splash was set free";
  // Each counted piece turns on one layer, so after n - 1 pieces the last one lit has index n - 2.
  // The next stays dark, which shows that the extra piece added none.
  EXPECT_TRUE(layer(static_cast<std::size_t>(n) - 2).activeSelf());
  EXPECT_FALSE(layer(static_cast<std::size_t>(n) - 1).activeSelf());
  EXPECT_EQ(layer(0).getComponent<SpriteRenderer>()->color, juice);

  arrive(piece("Cutted", juice));
  // The last counted piece sets the count back to 0 at once, while the next cluster waits for the
  // pause.
  EXPECT_EQ(mixer->fruitCount(), 0);
  EXPECT_TRUE(knife->cantPlay) << "taps wait while the cluster is complete";
  tw.frames(45);  // 0.75 s
  EXPECT_EQ(gm->activeFruitCont.get(), first);
  EXPECT_FALSE(w.findByPath("Kitchen/Drink")->activeSelf());
  // 45 frames are 0.75 s and 49 are about 0.82 s, so the two checks lie on either side of the 0.8
  // s pause, which ends at frame 48.
  tw.frames(4);
  EXPECT_FALSE(knife->cantPlay);
  EXPECT_NE(gm->activeFruitCont.get(), first) << "the next cluster";
  EXPECT_NEAR(gm->activeFruitCont->transform().position().y, 1.8f, 0.01f);
  EXPECT_TRUE(w.findByPath("Kitchen/Drink")->activeSelf());
  EXPECT_FALSE(layer(0).activeSelf()) << "the mixer is empty again";

  // Left for the menu within the pause: no cluster and no drink come.
  w.findByPath("Kitchen/Drink")->setActive(false);
  GameObject* second = gm->activeFruitCont.get();
  for (std::size_t i = 0; i < second->childCount(); ++i) arrive(piece("Cutted", juice));
  // The camera changes after the cluster is complete but before the pause has ended. One second
  // later taps are free again, yet the old cluster is still the active one.
  juice::setCameraPlayable(w, 0);
  tw.frames(60);
  EXPECT_FALSE(knife->cantPlay);
  EXPECT_EQ(gm->activeFruitCont.get(), second);
  EXPECT_FALSE(w.findByPath("Kitchen/Drink")->activeSelf());
}

TEST_F(JuiceLevel, SavedValuesOutOfRangeAreHandledSoundly) {
  load({{"first", 1}, {"LevCount", 1}, {"KnifeSel", 42}, {"Coins", -5}});
  EXPECT_EQ(knife->getComponent<SpriteRenderer>()->sprite.path, "sprites/juice/knife/knife_0.svg")
      << "a knife number beyond the list leaves the picture";
  EXPECT_EQ(w.findObjectOfType<CoinScript>()->gameObject().child(0)->getComponent<Text>()->text, "0")
      << "a negative balance reads as none";
  w.findByPath("Canvas/KnifeMenu")->setActive(true);
  tw.frames(2);
  // No entry has the number 42, so none of the nine may be outlined. KnifeSel0 was not among the
  // saved values, so its 1 comes from the game itself.
  for (int i = 0; i < 9; ++i)
    EXPECT_FALSE(
        w.findByPath("Canvas/KnifeMenu/Board/Entries/" + std::to_string(i))->getComponent<Outline>()->enabled());
  EXPECT_EQ(Prefs::getInt("KnifeSel0"), 1);
  EXPECT_EQ(w.findByPath("Canvas/KnifeMenu/Board/Entries/1/Picture")->getComponent<Image>()->color, Color(0, 0, 0, 1));
}

TEST_F(JuiceLevel, OneKnifeCuttingThreeTargetsScoresOneTwoThreeAndTheirPiecesTurnSolidAfterAFifthOfASecond) {
  load();
  // The storage lines its templates up in a row at the height clusters are placed.
  GameObject* storage = gm->FruitStorage.get();
  // Child 0 is the anchor and is not checked. Child i stands 5 units further left for each place,
  // so with the first at x 2, child 3 belongs at -13.
  auto linedUp = [&](const char* when, float first = 0) {
    for (std::size_t i = 1; i < storage->childCount(); ++i) {
      EXPECT_FLOAT_EQ(storage->child(i)->transform().position().x, first - 5.0f * static_cast<float>(i)) << when;
      EXPECT_FLOAT_EQ(storage->child(i)->transform().position().y, 1.8f) << when;
      EXPECT_EQ(storage->child(i)->name(), "FruitContainer" + std::to_string(i)) << when;
    }
  };
  linedUp("at start");
  // Moved or renamed, a template is back in line at the next frame.
  storage->child(1)->transform().setPosition({3, -2, 0});
  storage->child(2)->setName("Moved");
  tw.frames(1);
  linedUp("after a move and a rename");
  // The others follow the first.
  storage->child(0)->transform().setPosition({2, 1.8f, 0});
  tw.frames(1);
  linedUp("after the first moved", 2);
  storage->child(0)->transform().setPosition({0, 1.8f, 0});
  tw.frames(1);
  linedUp("after the first moved back");
  knife->autoLoadNext();
  tw.frames(2);
  GameObject* cluster = gm->activeFruitCont.get();
  ASSERT_TRUE(cluster && cluster->childCount() >= 3);
  Contact touch;
  touch.otherObject = knife->gameObject().handle();
  touch.otherTag = "Knife";
  std::vector<GameObject*> targets, pieces;
  // The targets are collected before the first hit, so a change among the cluster's children
  // cannot shift the indexes.
  for (std::size_t i = 0; i < 3; ++i) targets.push_back(cluster->child(i));
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject& t = *targets[i];
    const float speed = t.getComponent<FruitBlastScript>()->mot.motorSpeed;
    // The motor speed is a whole number from -100 to 100, whatever value this target was given.
    EXPECT_EQ(speed, std::round(speed));
    EXPECT_LE(std::abs(speed), 100.0f);
    // The label and the first piece must be fetched before the hit, because afterwards the target
    // has no children to find them through.
    GameObject* label = t.child(3)->child(0);
    pieces.push_back(t.child(1));
    t.getComponent<FruitBlastScript>()->onTriggerEnter(touch);
    EXPECT_EQ(label->getComponent<Text>()->text, "+" + std::to_string(i + 1));
    EXPECT_EQ(t.childCount(), 0u) << "effect, pieces and label are set free";
    // The label keeps its direct parent, and it is that parent which now stands at the top of the
    // scene.
    EXPECT_EQ(label->parent()->parent(), nullptr);
  }
  // The three hits score 1 + 2 + 3, while the slider moves by the same step of 0.1 for each.
  EXPECT_EQ(gm->ScoreCount, 6);
  EXPECT_EQ(gm->Score->text, "6");
  EXPECT_FLOAT_EQ(gm->sliderTarget(), 0.3f) << "one step per cut";
  EXPECT_EQ(knife->FruitsDes, 3);
  tw.frames(6);  // 0.1 s: still flying as released
  auto* collider = pieces[0]->getComponent<Collider2D>();
  EXPECT_TRUE(collider->isTrigger);
  EXPECT_GT(pieces[0]->getComponent<Rigidbody2D>()->velocity().x, 0.0f) << "the first piece flies right";
  // 6 and 8 frames make 14, about 0.23 s, just past the fifth of a second at which the piece turns
  // solid.
  tw.frames(8);  // past 0.2 s
  EXPECT_FALSE(collider->isTrigger);
  EXPECT_EQ(pieces[0]->layer(), 8);
  EXPECT_EQ(pieces[0]->getComponent<Rigidbody2D>()->drag, 0.0f);
}

TEST_F(JuiceLevel, LoadFruitTurnsToLandscapeAndLoadsTheSceneItNames) {
  load();
  gm->LoadFruit(2);
  // The orientation and the scene number are set within the call itself. The scene changes only
  // with the next frame, so it is checked after one.
  EXPECT_EQ(w.screen().orientation, Orientation::LandscapeLeft);
  EXPECT_EQ(GameManager::LoadSceneIndex, 2);
  tw.frames(1);
  EXPECT_EQ(w.sceneIndex(), 2);
}

}  // namespace
}  // namespace tb::test
