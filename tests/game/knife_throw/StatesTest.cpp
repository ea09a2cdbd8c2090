// The knife-throw game's states and runs, in-process: start, the run, a fatal
// hit and what may happen in the two seconds after it, continue, restart and
// the ways out of the scene.

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/ServicesModule.h"
#include "engine/store/Prefs.h"
#include "engine/store/Store.h"
#include "game/ads/AdManager.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/knife_throw/Knife_Manager.h"
#include "game/knife_throw/Trunk_Behavior.h"
#include "tests/game/knife_throw/KnifeGame.h"

namespace tb::test {
namespace {

using GC = Game_Controller;

bool logged(const std::string& message) {
  for (const auto& e : Log::entries())
    if (e.message == message) return true;
  return false;
}

TEST_F(KnifeGame, SavedValuesOfTheWrongKindOrOutOfRangeAreShownAsTheyRead) {
  struct Case {
    std::vector<std::string> prefs;
    const char *best, *coins;
  };
  const Case cases[] = {{{"--pref-text", "BESTSCORE=lots", "--pref-text", "COINS=12.5"}, "0", "0"},
                        // A best below the run's score of 0 is raised to it.
                        {{"--pref", "BESTSCORE=-7", "--pref", "COINS=-2147483648"}, "0", "-2147483648"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    start(c.prefs);
    seconds(0.5f);
    EXPECT_EQ(text("Canvas/Menu/BestBadge/Value"), c.best);
    EXPECT_EQ(text("Canvas/Menu/Coins/Amount"), c.coins);
    click("Canvas/Menu/Play");
    seconds(0.5f);
    EXPECT_EQ(GC::gameState, GameState::GAME);
  }
}

TEST_F(KnifeGame, StartShowsTheMenuWithItsBannerAndTheSavedBestAndCoins) {
  start({"--pref", "BESTSCORE=12", "--pref", "COINS=5"});
  seconds(1);
  EXPECT_EQ(GC::gameState, GameState::MENU);
  EXPECT_EQ(alpha("Menu"), 1);
  for (const char* hidden : {"Game", "Gameover", "Pause", "Shop"}) EXPECT_EQ(alpha(hidden), 0) << hidden;
  EXPECT_EQ(text("Canvas/Menu/BestBadge/Value"), "12");
  EXPECT_EQ(text("Canvas/Menu/Coins/Amount"), "5");
  // The knife game's banner; the juice game's wrapper (its copy in this scene) shows its own.
  EXPECT_GE(adsRecords("knife-throw-banner", "show"), 1);
  EXPECT_EQ(adsRecords("knife-throw-banner", "hide"), 0);
}

TEST_F(KnifeGame, AutoStartGoesStraightIntoARunWithNoBanner) {
  // As the juice menu's knife button does before it loads this scene.
  GC::autoStart = true;
  start();
  seconds(1.5f);
  EXPECT_FALSE(GC::autoStart);
  EXPECT_EQ(GC::gameState, GameState::GAME);
  EXPECT_EQ(alpha("Game"), 1);
  EXPECT_EQ(alpha("Menu"), 0);
  EXPECT_NE(log(), nullptr);
  EXPECT_NE(waitingKnife(), nullptr);
  EXPECT_EQ(adsRecords("knife-throw-banner", "show"), 0);
  EXPECT_GE(adsRecords("knife-throw-banner", "hide"), 1);
  // The start step's SetMenu still asks for an interstitial.
  EXPECT_TRUE(logged("Interstitial ad is not ready yet."));
  // Both flags were handled together: the first log counts as level 0.
  EXPECT_EQ(Knife_Manager::level, 0);
}

TEST_F(KnifeGame, ARunPlacesALogThenKnivesScoresEachStickAndBreaksTheLog) {
  start(logTurning(6, 2));
  frames(2);
  click("Canvas/Menu/Play");
  ASSERT_NE(log(), nullptr) << "a log at once";
  EXPECT_EQ(waitingKnife(), nullptr);
  frames(1);
  ASSERT_NE(waitingKnife(), nullptr) << "the first knife the next frame";
  EXPECT_EQ(text("Canvas/Game/Stage"), "Stage 1");

  throwKnife();
  EXPECT_EQ(GC::SCORE, 1);
  ASSERT_NE(waitingKnife(), nullptr) << "each stick asks for the next knife";
  seconds(0.5f);  // half a turn: the next knife meets bare wood
  GameObject* first = log();
  const Handle firstLog = first->handle();
  throwKnife();
  EXPECT_EQ(GC::SCORE, 2);
  // The level's knives are used up: the log breaks, its knives go, its pieces fly.
  ASSERT_TRUE(world().object(firstLog));
  EXPECT_EQ(first->childCount(), 1u);
  GameObject* pieces = first->child(0);
  for (std::size_t i = 0; i < pieces->childCount(); ++i) {
    EXPECT_NE(pieces->child(i)->getComponent<Rigidbody2D>(), nullptr);
    const auto* picture = pieces->child(i)->getComponent<SpriteRenderer>();
    EXPECT_TRUE(picture && picture->enabled()) << "hidden under the whole log, shown as it breaks";
  }
  EXPECT_EQ(waitingKnife(), nullptr);
  seconds(1);
  ASSERT_NE(log(), nullptr);
  EXPECT_NE(log()->handle(), firstLog) << "1 s later the next level's log";
  EXPECT_FALSE(world().object(firstLog));
  EXPECT_EQ(Knife_Manager::level, 2);
  EXPECT_EQ(text("Canvas/Game/Stage"), "Stage 2");
  EXPECT_NE(waitingKnife(), nullptr);
}

TEST_F(KnifeGame, WithASingleLogTemplateEveryLevelUsesIt) {
  std::vector<std::string> args = logTurning(2, 1);
  args.insert(args.end(), {"--set", R"(Knife Manager:Knife_Manager.trunkPrefabs=[{"template": "KT_Log0"}])"});
  start(args);
  play();
  for (int level = 1; level <= 3; ++level) {
    EXPECT_EQ(Knife_Manager::level, level);
    throwKnife();
    seconds(1);
    ASSERT_NE(log(), nullptr);
    EXPECT_EQ(log()->getComponent<Trunk_Behavior>()->maxRotationSpeed, 2) << "the template of level 0 again";
  }
}

// A still log: the second knife meets the first.
class FatalHit : public KnifeGame {
 protected:
  void hit() {
    start(logTurning(0, 7));
    play();
    throwKnife();
    ASSERT_EQ(GC::SCORE, 1);
    throwKnife();
    ASSERT_TRUE(GC::settingGameOver);
  }
};

TEST_F(FatalHit, StopsTheLogDropsTheKnifeAndShowsGameOverTwoSecondsLater) {
  hit();
  EXPECT_FALSE(Trunk_Behavior::canRotate);
  GameObject* falling = waitingKnife() ? nullptr : world().findObjectOfType<Knife_Manager>()->gameObject().child(0);
  ASSERT_NE(falling, nullptr);
  const float y = falling->transform().position().y;
  seconds(1);
  EXPECT_LT(falling->transform().position().y, y - 1);
  EXPECT_EQ(GC::gameState, GameState::GAME);
  tap();  // no throw while the game over is being set
  EXPECT_EQ(waitingKnife(), nullptr);
  seconds(1);
  EXPECT_EQ(GC::gameState, GameState::GAMEOVER);
  EXPECT_EQ(alpha("Gameover"), 1);
  EXPECT_EQ(alpha("Game"), 0);
  EXPECT_FALSE(GC::settingGameOver);
  EXPECT_EQ(log(), nullptr);
  EXPECT_EQ(Prefs::getInt("BESTSCORE"), 1);
  EXPECT_EQ(Prefs::getInt("COINS"), 0);
  EXPECT_EQ(text("Canvas/Gameover/Panel/Score"), "1");
  EXPECT_EQ(AdManager::gameoverCounter, 1);
}

TEST_F(FatalHit, APauseHoldsTheGameOverUntilResumed) {
  hit();
  click("Canvas/Game/Pause");
  EXPECT_EQ(GC::gameState, GameState::PAUSE);
  EXPECT_EQ(world().time().timeScale, 0);
  EXPECT_EQ(alpha("Game"), 1) << "the game panel stays beneath the pause panel";
  seconds(3);
  EXPECT_EQ(alpha("Gameover"), 0);
  click("Canvas/Pause/Panel/Resume");
  EXPECT_EQ(alpha("Pause"), 0);
  seconds(1);
  EXPECT_EQ(GC::gameState, GameState::GAME) << "the rest of the two seconds is still to run";
  seconds(1);
  EXPECT_EQ(GC::gameState, GameState::GAMEOVER);
}

TEST_F(FatalHit, MenuFromPauseShowsTheMenuAndTheScheduledGameOverStillComes) {
  hit();
  click("Canvas/Game/Pause");
  click("Canvas/Pause/Panel/Menu");
  EXPECT_EQ(GC::gameState, GameState::MENU);
  EXPECT_EQ(alpha("Menu"), 1);
  EXPECT_EQ(world().time().timeScale, 1);
  EXPECT_EQ(AdManager::gameoverCounter, 1);
  seconds(2);
  EXPECT_EQ(GC::gameState, GameState::GAMEOVER);
  EXPECT_EQ(alpha("Gameover"), 1);
  EXPECT_EQ(AdManager::gameoverCounter, 2);
}

TEST_F(KnifeGame, MenuFromPauseWithoutAFatalHitOpensNoShareButtonAndLogsNoError) {
  start();
  seconds(0.5f);
  click("Canvas/Menu/Play");
  seconds(0.5f);
  ASSERT_EQ(GC::gameState, GameState::GAME);
  click("Canvas/Game/Pause");
  click("Canvas/Pause/Panel/Menu");
  seconds(0.2f);
  EXPECT_EQ(GC::gameState, GameState::MENU);
  EXPECT_EQ(AdManager::gameoverCounter, 1);
  EXPECT_TRUE(world().module<ServicesModule>().share().lastScreenshot().empty());
  EXPECT_FALSE(world().module<ServicesModule>().share().shown());
  for (const auto& e : Log::entries())
    if (e.level == LogLevel::Error) {
      EXPECT_EQ(e.message.rfind("share", 0), std::string::npos) << e.message;
    }
}

TEST_F(FatalHit, ContinueAfterAWatchedVideoKeepsScoreAndLevel) {
  hit();
  seconds(2.2f);
  ASSERT_EQ(GC::gameState, GameState::GAMEOVER);
  const int level = Knife_Manager::level;
  click("Canvas/Gameover/Panel/Continue");
  seconds(7);  // the video pays after 5 s and closes itself after 6; focus returns
  EXPECT_TRUE(logged("---------OnApplicationFocus"));
  EXPECT_EQ(GC::gameState, GameState::GAME);
  EXPECT_EQ(alpha("Game"), 1);
  EXPECT_EQ(alpha("Gameover"), 0);
  EXPECT_EQ(GC::SCORE, 1);
  EXPECT_EQ(Knife_Manager::level, level + 1);
  EXPECT_NE(log(), nullptr);
  EXPECT_NE(waitingKnife(), nullptr);
}

TEST_F(FatalHit, AVideoClosedEarlyPaysNothing) {
  hit();
  seconds(2.2f);
  click("Canvas/Gameover/Panel/Continue");
  seconds(1);
  click("Ads/Close");
  seconds(1);
  EXPECT_EQ(GC::gameState, GameState::GAMEOVER);
  EXPECT_EQ(alpha("Gameover"), 1);
  EXPECT_FALSE(logged("---------OnApplicationFocus"));
}

TEST_F(FatalHit, RestartStartsAtScoreZeroWithTheFirstLogAgain) {
  hit();
  seconds(2.2f);
  click("Canvas/Gameover/Panel/Restart");
  frames(2);
  EXPECT_EQ(GC::gameState, GameState::GAME);
  EXPECT_EQ(GC::SCORE, 0);
  EXPECT_EQ(Knife_Manager::level, 0);
  EXPECT_NE(log(), nullptr);
  auto* supply = world().findObjectOfType<Knife_Manager>();
  ASSERT_EQ(supply->gameObject().childCount(), 1u) << "the falling knife is gone, the new one waits";
  EXPECT_NE(waitingKnife(), nullptr);
  EXPECT_TRUE(logged("Showing interstitial ad."));
}

TEST_F(FatalHit, InterstitialsComeFromTheMenuAndRestartNotFromTheGameOverCount) {
  start({"--set", "Ads:AdManager.showInterstitialEveryXGameover=1", "--set",
         "@KT_Log0:Trunk_Behavior.minRotationSpeed=0", "--set", "@KT_Log0:Trunk_Behavior.maxRotationSpeed=0"});
  for (int run = 1; run <= 2; ++run) {
    if (run == 1)
      play();
    else
      click("Canvas/Gameover/Panel/Restart");
    frames(2);
    seconds(7);  // an interstitial that opened has closed again
    throwKnife();
    throwKnife();
    seconds(2.2f);
    ASSERT_EQ(GC::gameState, GameState::GAMEOVER);
    EXPECT_EQ(AdManager::gameoverCounter, run);
  }
  // One from the restart; the first menu's found nothing loaded; none from the game overs.
  EXPECT_EQ(adsRecords("knife-throw-interstitial", "show"), 1);
}

TEST_F(FatalHit, MenuFromGameOverClearsTheKnives) {
  hit();
  seconds(2.2f);
  click("Canvas/Gameover/Panel/Menu");
  frames(1);
  EXPECT_EQ(GC::gameState, GameState::MENU);
  EXPECT_EQ(alpha("Menu"), 1);
  EXPECT_EQ(world().findObjectOfType<Knife_Manager>()->gameObject().childCount(), 0u);
}

TEST_F(KnifeGame, HomeGoesBackToTheJuiceScene) {
  start();
  frames(2);
  click("Canvas/Menu/Home");
  frames(1);
  EXPECT_EQ(world().sceneIndex(), 0);
  EXPECT_EQ(world().findObjectOfType<Game_Controller>(), nullptr);
}

TEST_F(KnifeGame, SocialOpensTheAddressFromTheSettings) {
  writeTextFile(dir_.file("settings.json"), R"({"links": {"socialPage": "https://example.org/twinblade"}})");
  start({"--settings", dir_.file("settings.json")});
  frames(2);
  click("Canvas/Menu/Social");
  const Value dump = dumpState(world());
  ASSERT_EQ(dump.find("urls")->size(), 1u);
  EXPECT_EQ(dump.find("urls")->asArray()[0].asString(), "https://example.org/twinblade");
}

TEST_F(KnifeGame, DeletePrefsWipesEveryKeyInEveryFrame) {
  start({"--pref", "COINS=5", "--pref", "Coins=3", "--set", "Game Controller:Game_Controller.DeletePrefs=true"});
  frames(2);
  EXPECT_EQ(Prefs::store().size(), 0u);
  Prefs::setInt("LevCount", 4);
  frames(1);
  EXPECT_EQ(Prefs::store().size(), 0u);
}

}  // namespace
}  // namespace tb::test
