#pragma once
// Turns the knife-throw game's sound cue flags into sounds: any component
// raises a flag, the next per-frame step plays its player(s) and lowers it,
// so a cue plays at most once per step however often it was raised.

#include "engine/audio/AudioSource.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Sounds_Manager : public Component {
 public:
  static bool playThrowSound;
  static bool playTrunkSound;
  static bool playHitKnifeSound;
  static bool playGameoverSound;  // the game-over sound, then the knife-hit sound
  static bool playNextLevelSound;
  static bool playKiwiSound;
  static bool playTrunkExplodeSound;

  Ref<AudioSource> ThrowSound, TrunkSound, HitKnifeSound, GameoverSound, NextLevelSound, KiwiSound, TrunkExplodeSound;

  void update() override;
  bool validate(LoadContext& ctx) const override;
};

}  // namespace tb
