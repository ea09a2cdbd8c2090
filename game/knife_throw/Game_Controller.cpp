/*
 * Drives the knife-throw game through transitions that set the state, the panels, the time scale
 * and the ads. Other components change the class-wide counters and raise the triggers, and
 * update() acts on them in its next step. A fatal hit is handled in two stages: updateChanged()
 * blocks throws and takes the screenshot, and SetGameover() follows 2 s later. A reward takes two
 * as well: the callback from SetContinue() only sets onreward, and onFocus() then resumes the run.
 */
#include "game/knife_throw/Game_Controller.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/services/ScreenshotShare.h"
#include "engine/services/SettingsBlock.h"
#include "engine/services/UrlOpener.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdManager.h"
#include "game/knife_throw/Knife_Manager.h"
#include "game/progress/Progress.h"

namespace tb {

bool Game_Controller::autoStart = false;
GameState Game_Controller::gameState = GameState::MENU;
std::int32_t Game_Controller::SCORE = 0;
std::int32_t Game_Controller::BESTSCORE = 0;
std::int32_t Game_Controller::COINS = 0;
bool Game_Controller::saveTrigger = false;
bool Game_Controller::gameoverTrigger = false;
bool Game_Controller::settingGameOver = false;

TB_COMPONENT(Game_Controller) {
  r.field("DeletePrefs", &Game_Controller::DeletePrefs)
      .field("SkipTutorial", &Game_Controller::SkipTutorial)
      .field("MENU", &Game_Controller::MENU)
      .field("GAME", &Game_Controller::GAME)
      .field("GAMEOVER", &Game_Controller::GAMEOVER)
      .field("PAUSE", &Game_Controller::PAUSE)
      .field("SHOP", &Game_Controller::SHOP)
      .field("ScoreText", &Game_Controller::ScoreText)
      .field("BestScoreText", &Game_Controller::BestScoreText)
      .field("GameoverText", &Game_Controller::GameoverText)
      .field("CoinsMenuText", &Game_Controller::CoinsMenuText)
      .field("CoinsGameText", &Game_Controller::CoinsGameText)
      .field("facebookLink", &Game_Controller::facebookLink)
      .field("RewardButton", &Game_Controller::RewardButton)
      .classWide("autoStart", &Game_Controller::autoStart)
      .classWide("gameState", &Game_Controller::gameState)
      .classWide("SCORE", &Game_Controller::SCORE)
      .classWide("BESTSCORE", &Game_Controller::BESTSCORE)
      .classWide("COINS", &Game_Controller::COINS)
      .classWide("saveTrigger", &Game_Controller::saveTrigger)
      .classWide("gameoverTrigger", &Game_Controller::gameoverTrigger)
      .classWide("settingGameOver", &Game_Controller::settingGameOver)
      .op("SetMenu", &Game_Controller::SetMenu)
      .op("SetGame", &Game_Controller::SetGame)
      .op("SetPause", &Game_Controller::SetPause)
      .op("SetGameFromPause", &Game_Controller::SetGameFromPause)
      .op("SetMenuFromPause", &Game_Controller::SetMenuFromPause)
      .op("ResetGame", &Game_Controller::ResetGame)
      .op("SetGameover", &Game_Controller::SetGameover)
      .op("SetShop", &Game_Controller::SetShop)
      .op("SetContinue", &Game_Controller::SetContinue)
      .op("RateGame", &Game_Controller::RateGame)
      .op("OpenFacebookLink", &Game_Controller::OpenFacebookLink);
}

bool Game_Controller::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  // Notes a missing reference and goes on, so one pass reports all the unset fields instead of
  // stopping at the first.
  auto need = [&](bool set, const char* field) {
    if (set) return;
    ctx.field = std::string("Game_Controller.") + field;
    ok = ctx.fail("must name an object of the scene");
  };
  need(MENU.isSet(), "MENU");
  need(GAME.isSet(), "GAME");
  need(GAMEOVER.isSet(), "GAMEOVER");
  need(PAUSE.isSet(), "PAUSE");
  need(SHOP.isSet(), "SHOP");
  need(ScoreText.isSet(), "ScoreText");
  need(BestScoreText.isSet(), "BestScoreText");
  need(GameoverText.isSet(), "GameoverText");
  need(CoinsMenuText.isSet(), "CoinsMenuText");
  need(CoinsGameText.isSet(), "CoinsGameText");
  ctx.field = saved;
  return ok;
}

void Game_Controller::start() {
  if (SkipTutorial) progress::setFirstTime(1);
  LoadBestScore();
  LoadCoins();
  // While autoStart is still raised, so that this SetMenu shows no banner.
  SetMenu();
  if (autoStart) {
    // Lowered before the run starts, so the request counts once and a later SetMenu() shows its
    // banner again.
    autoStart = false;
    SetGame();
  }
}

void Game_Controller::update() {
  // A changed balance alone does not need the slow path, since it only refreshes the texts.
  if (DeletePrefs || previousScore != SCORE || saveTrigger || gameoverTrigger) {
    updateChanged();
    return;
  }
  if (previousCoins != COINS) UpdateTexts();
}

void Game_Controller::updateChanged() {
  if (DeletePrefs) progress::deleteAll();
  if (previousScore != SCORE) {
    // Before the best is raised: BestScoreText shows the old best this frame.
    UpdateTexts();
    if (SCORE > BESTSCORE) BESTSCORE = SCORE;
    previousScore = SCORE;
  }
  // This refresh comes after the best was raised. With previousCoins at -1 and a balance of 12 it
  // runs and writes the new best.
  if (previousCoins != COINS) UpdateTexts();
  if (saveTrigger) {
    SaveCoins();
    saveTrigger = false;
  }
  if (gameoverTrigger) {
    // gameState stays GAME during the 2 s delay, so this flag is what keeps Knife_Controller from
    // throwing another knife. SetGameover() lowers it.
    settingGameOver = true;
    // Taken now, while the game panel is still up; SetGameover() later opens the share button.
    if (auto* share = world().findObjectOfType<ScreenshotShare>()) share->TakeScreenshot();
    invoke(&Game_Controller::SetGameover, 2.0f);
    // Lowered at once, so that one hit schedules one game over.
    gameoverTrigger = false;
  }
}

void Game_Controller::onFocus(bool gained) {
  // Only a return to the app after an earned reward resumes the run; other focus changes are
  // ignored. Unlike SetGame(), this path leaves SCORE as it was, so the player goes on with the
  // points already won.
  if (!gained || !onreward) return;
  Log::info("---------OnApplicationFocus");
  onreward = false;
  gameState = GameState::GAME;
  hideRewardButton();
  Knife_Manager::setNextLevel = true;
  ShowOnly(GAME);
  world().time().timeScale = 1;
}

void Game_Controller::SetMenu() {
  Knife_Manager::resetTrigger = true;
  gameState = GameState::MENU;
  ShowOnly(MENU);
  hideRewardButton();
  // The menu can be reached from a pause, which left the time scale at 0.
  world().time().timeScale = 1;
  if (!autoStart) showBanner();
  showInterstitial();
}

void Game_Controller::SetGame() {
  gameState = GameState::GAME;
  hideRewardButton();
  Knife_Manager::setNextLevel = true;
  ShowOnly(GAME);
  // Zeroed here and not in SetMenu(), so the last score stays readable until a new run starts.
  SCORE = 0;
  world().time().timeScale = 1;
  hideBanner();
}

void Game_Controller::SetPause() {
  gameState = GameState::PAUSE;
  hideRewardButton();
  // Laid over the game panel rather than replacing it, so SetGameFromPause() only has to hide this
  // one group.
  EnableCG(PAUSE);
  SaveBestScore();
  UpdateTexts();
  // Stops game time; the ways out of the pause set it back to 1.
  world().time().timeScale = 0;
  showBanner();
}

void Game_Controller::SetGameFromPause() {
  gameState = GameState::GAME;
  DisableCG(PAUSE);
  world().time().timeScale = 1;
  hideBanner();
}

void Game_Controller::SetMenuFromPause() {
  // Leaving a paused run counts as a game over: the best score and coins are saved and the log and
  // knife removed before SetMenu() replaces the game over panel with the menu.
  SetGameover();
  SetMenu();
  showBanner();
}

void Game_Controller::ResetGame() {
  Knife_Manager::resetTrigger = true;
  SetGame();
  Knife_Manager::ResetLevel1();
  showInterstitial();
}

// Reached 2 s after a fatal hit, or directly from SetMenuFromPause(). BESTSCORE needs no
// comparison here, because updateChanged() has raised it as the score grew.
void Game_Controller::SetGameover() {
  gameState = GameState::GAMEOVER;
  hideRewardButton();
  EnableCG(GAMEOVER);
  DisableCG(GAME);
  DisableCG(PAUSE);
  DisableCG(MENU);
  SaveBestScore();
  SaveCoins();
  if (GameObject* trunk = world().findWithTag("Trunk")) world().destroy(*trunk);
  if (GameObject* knife = world().findWithTag("Knife")) world().destroy(*knife);
  ++AdManager::gameoverCounter;
  settingGameOver = false;
  if (auto* share = world().findObjectOfType<ScreenshotShare>()) share->OpenShareButton();
  showBanner();
}

void Game_Controller::SetShop() {
  // The shop runs in MENU, a state in which Knife_Controller ignores taps, so buying cannot throw
  // a knife.
  gameState = GameState::MENU;
  hideRewardButton();
  ShowOnly(SHOP);
  world().time().timeScale = 1;
  showBanner();
}

void Game_Controller::SetContinue() {
  // Cleared first, so a reward left from an earlier request cannot resume this run. Without an
  // AdManager the call ends here and the game over stays.
  onreward = false;
  AdManager* ads = AdManager::_AdMobInstance.get();
  if (!ads) return;
  ads->showRewardVideo(guard([this] { onreward = true; }));
}

// Goes back to scene 0 and removes the reward button and this controller's object; no rating page
// is opened here.
void Game_Controller::RateGame() {
  world().loadScene(0);
  if (GameObject* reward = RewardButton.get()) world().destroy(*reward);
  world().destroy(gameObject());
}

void Game_Controller::OpenFacebookLink() {
  // A link set in the scene wins over the one from the settings.
  if (!facebookLink.empty()) {
    openUrl(facebookLink);
    return;
  }
  openUrl(readSettingsBlock<LinkSettings>(world(), "links").socialPage);
}

namespace {
// The texts are refreshed in every frame (see previousCoins): each is written
// only when it reads differently.
inline void setText(Text* t, std::string_view value) {
  if (t && !readsAs(t->text, value)) t->text.assign(value);
}
}  // namespace

void Game_Controller::Digits::make(std::int32_t v) {
  value = v;
  // to_chars writes no terminating zero, so the length is kept: 1205 gives size 4. The longest
  // value, -2147483648, takes 11 of the 12 characters.
  size = static_cast<std::uint8_t>(std::to_chars(text, text + sizeof text, v).ptr - text);
}

void Game_Controller::UpdateTexts() {
  Text* score = ScoreText.get();
  setText(score, scoreDigits.of(SCORE));
  setText(BestScoreText.get(), bestDigits.of(BESTSCORE));
  // Copied from the score label, so it must follow the score's own update; without that label it
  // is emptied.
  setText(GameoverText.get(), score ? std::string_view(score->text) : std::string_view());
  const std::string_view coins = coinDigits.of(COINS);
  setText(CoinsGameText.get(), coins);
  setText(CoinsMenuText.get(), coins);
}

void Game_Controller::SaveBestScore() { progress::setBestScore(BESTSCORE); }
void Game_Controller::LoadBestScore() { BESTSCORE = progress::bestScore(); }
void Game_Controller::SaveCoins() { progress::setKnifeThrowCoins(COINS); }
void Game_Controller::LoadCoins() { COINS = progress::knifeThrowCoins(); }

void Game_Controller::EnableCG(const Ref<PanelGroup>& group) {
  if (PanelGroup* g = group.get()) g->Show();
}

void Game_Controller::DisableCG(const Ref<PanelGroup>& group) {
  if (PanelGroup* g = group.get()) g->Hide();
}

void Game_Controller::ShowOnly(const Ref<PanelGroup>& shown) {
  // Shown first, then the rest hidden: a group named twice ends hidden.
  EnableCG(shown);
  for (const Ref<PanelGroup>* group : {&MENU, &GAME, &GAMEOVER, &PAUSE, &SHOP})
    if (group != &shown) DisableCG(*group);
}

void Game_Controller::hideRewardButton() {
  if (RewardButton.isSet() && !IsDestroyed(RewardButton)) RewardButton->setActive(false);
}

void Game_Controller::showBanner() {
  // Without an AdManager the ad helpers do nothing and the game plays on.
  if (AdManager* ads = AdManager::_AdMobInstance.get()) ads->ShowBanner();
}

void Game_Controller::hideBanner() {
  if (AdManager* ads = AdManager::_AdMobInstance.get()) ads->HideBanner();
}

void Game_Controller::showInterstitial() {
  if (AdManager* ads = AdManager::_AdMobInstance.get()) ads->ShowInterstitial();
}

}  // namespace tb
