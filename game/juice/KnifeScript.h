#pragma once
// The player's knife and the juice game's tap handler. A counting tap in the
// menu state starts a level (playing state, a fresh cluster); in the playing
// state it throws the waiting knife straight up, and a copy takes its place
// 0.2 s later. A thrown knife spins; every fruit target it meets is cut. A
// thrown knife that reaches the top sensor (tagged "MainCamera") without a
// cut ends the attempt: shake, vibration, vignette and, 0.5 s later, the
// game-over panel.
//
// A tap counts while no UI element took the pointer and `cantPlay` is off.

#include <vector>

#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class KnifeScript : public Component {
 public:
  int FruitsDes = 0;  // targets this knife cut in its flight
  ObjectRef Vignette;
  std::vector<SpriteAsset> Knifes;  // by knife number
  int Playable = 0;                 // 0 menu state, 1 playing state
  bool cantPlay = false;
  ObjectRef classicFruit, arcadeFruit, relaxFruit, kniveSlice;  // the menu objects
  ObjectRef policyBtn;                                          // may be empty

  // The knife other components act on: the waiting one while a thrown knife
  // and its successor both exist (taps, the mixer's pause and the game-over
  // picture all concern the knife the player throws next).
  static KnifeScript* sceneKnife(World& world);

  void start() override;
  void update() override;
  void onTriggerEnter(const Contact& contact) override;
  bool validate(LoadContext& ctx) const override;

  void setBonusVisble(bool flag);
  void autoLoadNext();
  void KnifeSpriteChange();
  void Inst();
  void gameOv();

  bool thrown() const { return clicked; }

 private:
  friend void reflectKnifeScript(Reflect<KnifeScript>&);
  void startLevel();
  void throwKnife();
  void failAttempt();

  bool clicked = false;
  SpriteAsset Circle;  // what a cut target shows from then on
};

}  // namespace tb
