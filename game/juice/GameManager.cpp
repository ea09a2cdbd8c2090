/*
 * Keeps the score, the level text and the level slider in step with the cuts, and leads to the
 * other scenes. A cut fruit raises ScoreCount, then calls ScoreSet() and SliderSet(); the latter
 * moves only the target SliderValue, and update() eases the shown slider towards it. Text and
 * slider step both take their level from currentLevel(), so they agree. validate() checks at load
 * the references and the scene objects that the juice components look up.
 */
#include "game/juice/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/gfx/CameraShaker.h"
#include "engine/services/SettingsBlock.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/juice/JuiceScene.h"
#include "game/juice/KnifeScript.h"
#include "game/juice/MixerScript.h"
#include "game/knife_throw/Game_Controller.h"
#include "game/progress/Progress.h"

namespace tb {

int GameManager::LoadSceneIndex = 0;

void reflectGameManager(Reflect<GameManager>& r) {
  r.field("ScoreCount", &GameManager::ScoreCount)
      .field("Score", &GameManager::Score)
      .field("LevelText", &GameManager::LevelText)
      .field("LevelSlider", &GameManager::LevelSlider)
      .field("FruitStorage", &GameManager::FruitStorage)
      .field("LevComp", &GameManager::LevComp)
      .field("GameOver", &GameManager::GameOver)
      .field("ExitMen", &GameManager::ExitMen)
      .field("SliderValue", &GameManager::SliderValue)
      .field("activeFruitCont", &GameManager::activeFruitCont)
      .op("ScoreSet", &GameManager::ScoreSet)
      .op("SliderSet", &GameManager::SliderSet)
      .op("SliderLoad", &GameManager::SliderLoad)
      .op("Reload", &GameManager::Reload)
      .op("Policy", &GameManager::Policy)
      .op("Knive", &GameManager::Knive)
      .op("LoadFruit", &GameManager::LoadFruit)
      .classWide("LoadSceneIndex", &GameManager::LoadSceneIndex);
}

TB_COMPONENT(GameManager) { reflectGameManager(r); }

namespace {
// The saved level counter as a level number. A wipe while the scene runs
// leaves it at 0, which would make the slider's step infinite and show
// "LEVEL 0": such a counter counts as level 1 until the first-run step
// writes 1 again at the next scene load.
int currentLevel() { return std::max(1, progress::levCount()); }
}  // namespace

void GameManager::awake() {
  // The first-run step must come before showLevel(), which reads the counter written here.
  if (progress::first() == 0) {
    progress::setLevCount(1);
    progress::setFirst(1);
  }
  showLevel();
}

void GameManager::start() { world().screen().orientation = Orientation::Portrait; }

void GameManager::update() {
  if (Slider* slider = LevelSlider.get()) {
    // The share of the remaining gap closed in this frame: at 0.02 s it is 0.2, so a slider at 0
    // with target 0.1 moves to 0.02. The upper clamp keeps a frame longer than 0.1 s from
    // overshooting the target.
    const float t = std::clamp(10.0f * world().time().smoothDeltaTime, 0.0f, 1.0f);
    const float v = slider->value();
    slider->setValue(v + (SliderValue - v) * t);
  }
  // Back opens the exit menu only while the knife's Playable is exactly 1, so not in the menu
  // state.
  if (world().input().backDown)
    if (KnifeScript* knife = KnifeScript::sceneKnife(world()); knife && knife->Playable == 1)
      if (GameObject* menu = ExitMen.get()) menu->setActive(true);
}

void GameManager::ScoreSet() {
  if (Text* t = Score.get()) t->text = std::to_string(ScoreCount);
}

void GameManager::SliderSet() {
  Slider* slider = LevelSlider.get();
  if (!slider) return;
  // The test reads the shown value, which trails the target, so the cut that lifts the target to 1
  // does not itself open the panel; a later cut does, once the slider has caught up. The step
  // shrinks with the level: 0.1 on level 1, 0.05 on level 2, 0.025 on level 4.
  if (slider->value() < 1.0f) {
    SliderValue = SliderValue + 0.1f / static_cast<float>(currentLevel());
  } else if (GameObject* panel = LevComp.get()) {
    panel->setActive(true);
  }
}

void GameManager::SliderLoad() {
  // Only the target drops to 0; the shown slider glides back over the next updates.
  SliderValue = 0;
  showLevel();
}

void GameManager::showLevel() {
  if (Text* t = LevelText.get()) t->text = "LEVEL " + std::to_string(currentLevel());
}

void GameManager::Policy() { openUrl(readSettingsBlock<LinkSettings>(world(), "links").privacyPolicy); }

void GameManager::Knive() {
  // The knife-throw scene skips its menu and starts a run.
  Game_Controller::autoStart = true;
  world().loadScene(1);
}

void GameManager::LoadFruit(int sceneIndex) {
  // start() turned the screen to portrait for this scene, so the orientation is changed before
  // leaving it.
  world().screen().orientation = Orientation::LandscapeLeft;
  LoadSceneIndex = sceneIndex;
  world().loadScene(sceneIndex);
}

bool GameManager::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  // Reports one missing item under its own field name and carries on, so a single load lists all
  // that is missing.
  auto need = [&](bool present, const char* field, const std::string& what) {
    if (present) return;
    ctx.field = std::string("GameManager.") + field;
    ok = ctx.fail(what);
  };
  need(Score.isSet(), "Score", "needs the score text");
  need(LevelText.isSet(), "LevelText", "needs the level text");
  need(LevelSlider.isSet(), "LevelSlider", "needs the level slider");
  need(FruitStorage.get() && FruitStorage->childCount() > 0, "FruitStorage",
       "needs the storage object with at least one cluster template as a child");
  need(LevComp.isSet(), "LevComp", "needs the level-complete panel");
  need(GameOver.isSet(), "GameOver", "needs the game-over panel");
  need(ExitMen.isSet(), "ExitMen", "needs the exit menu");
  ctx.field = "GameManager";
  need(juice::findInFile<KnifeScript>(ctx) != nullptr, "", "the scene needs a knife with a KnifeScript");
  need(juice::findInFile<MixerScript>(ctx) != nullptr, "", "the scene needs a mixer with a MixerScript");
  GameObject* camera = nullptr;
  // Looks at root objects only; if several match, the last one is the one examined.
  for (GameObject* root : ctx.roots)
    if (root->compareTag("MainCamera") && root->getComponent<CameraShaker>()) camera = root;
  auto* anim = camera ? camera->getComponent<Animator>() : nullptr;
  // need() may have changed the field name, so it is set again for the last message.
  ctx.field = "GameManager";
  if (!anim || !anim->controller.data || anim->controller.data->integerIndex("Playable") < 0)
    ok = ctx.fail(
        "the scene needs a root object tagged \"MainCamera\" with a Camera, a CameraShaker and an Animator whose "
        "controller has the integer \"Playable\"");
  ctx.field = saved;
  return ok;
}

}  // namespace tb
