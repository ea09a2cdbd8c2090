#pragma once
// The one controller of the knife-throw scene: the game's state, the five
// panel groups, the run's score, the best score and the coin balance (loaded
// at start, saved at pause, game over and on saveTrigger), and every
// transition of the game. Other components talk to it only through its
// class-wide fields, which live for the whole app run.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "game/knife_throw/GameState.h"

namespace tb {

class Game_Controller : public Component {
 public:
  // Raised by the juice menu before it loads this scene: the start step skips
  // the menu (and its banner) and starts a run.
  static bool autoStart;
  static GameState gameState;
  static std::int32_t SCORE;
  static std::int32_t BESTSCORE;
  static std::int32_t COINS;
  // Trigger flags: save COINS in the next step; a fatal hit happened.
  static bool saveTrigger;
  static bool gameoverTrigger;
  // From the step that handles a fatal hit until SetGameover: no throws.
  static bool settingGameOver;

  // Debug switch: wipe the whole store in every frame.
  bool DeletePrefs = false;
  bool SkipTutorial = false;
  Ref<PanelGroup> MENU, GAME, GAMEOVER, PAUSE, SHOP;
  Ref<Text> ScoreText, BestScoreText, GameoverText, CoinsMenuText, CoinsGameText;
  // The social page; empty takes the settings' links.socialPage.
  std::string facebookLink;
  // Optional: hidden by every transition, removed on the way home.
  ObjectRef RewardButton;

  void SetMenu();
  void SetGame();
  void SetPause();
  void SetGameFromPause();
  void SetMenuFromPause();
  void ResetGame();
  void SetGameover();
  void SetShop();
  void SetContinue();
  void RateGame();
  void OpenFacebookLink();

  void start() override;
  void update() override;
  void onFocus(bool gained) override;
  bool validate(LoadContext& ctx) const override;

 private:
  void UpdateTexts();
  // update() in a frame with a new score, a trigger raised or the debug wipe
  // on: out of its every-frame path.
  [[gnu::noinline]] void updateChanged();
  void SaveBestScore();
  void LoadBestScore();
  void SaveCoins();
  void LoadCoins();
  static void EnableCG(const Ref<PanelGroup>& group);
  static void DisableCG(const Ref<PanelGroup>& group);
  // `shown` (one of the five group fields) shown, the other four hidden.
  void ShowOnly(const Ref<PanelGroup>& shown);
  void hideRewardButton();
  void showBanner();
  void hideBanner();
  void showInterstitial();

  int previousScore = -1;
  // Never updated after creation: the texts are refreshed in every frame
  // while the balance is not -1 (which is what brings the best score text up
  // to date one frame after a new best).
  int previousCoins = -1;
  bool onreward = false;
  // The decimal text of a counter, made again only when the value changes.
  struct Digits {
    std::int32_t value = 0;
    std::uint8_t size = 0;
    char text[12] = {};
    std::string_view of(std::int32_t v) {
      if (v != value || size == 0) make(v);
      return {text, size};
    }
    void make(std::int32_t v);
  };
  Digits scoreDigits, bestDigits, coinDigits;
};

}  // namespace tb
