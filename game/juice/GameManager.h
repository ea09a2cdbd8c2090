#pragma once
// The juice scene's level controller: the level text ("LEVEL " and the saved
// level counter), the level slider that fills one step per cut and decides
// when the level is complete, the score, the three panels that interrupt
// play (level complete, game over, exit menu), and the two cluster fields the
// mixer uses. Its operations for the menu's buttons leave the scene or open
// the privacy-policy page (the "links" settings block's privacyPolicy).

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Slider;
class Text;

class GameManager : public Component {
 public:
  int ScoreCount = 0;
  Ref<Text> Score;
  Ref<Text> LevelText;
  Ref<Slider> LevelSlider;
  ObjectRef FruitStorage;  // its children are the cluster templates
  ObjectRef LevComp;
  ObjectRef GameOver;
  ObjectRef ExitMen;
  ObjectRef activeFruitCont;  // the current cluster, kept by the mixer
  static int LoadSceneIndex;

  void awake() override;
  void start() override;
  void update() override;
  bool validate(LoadContext& ctx) const override;

  void ScoreSet();
  void SliderSet();
  void SliderLoad();
  void Reload() {}
  void Policy();
  void Knive();
  void LoadFruit(int sceneIndex);

  float sliderTarget() const { return SliderValue; }

 private:
  friend void reflectGameManager(Reflect<GameManager>&);
  void showLevel();
  float SliderValue = 0;
};

}  // namespace tb
