#pragma once
// A sound player: Play() starts its clip once at its volume. With
// `playOnAwake` it also plays each time it is switched on (a pickup-sound
// object made as a copy plays as it appears). A player that is not active and
// enabled plays nothing.

#include "engine/audio/SoundClip.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class AudioSource : public Component {
 public:
  SoundClip clip;
  float volume = 1;
  bool playOnAwake = false;

  void Play();

  void onEnable() override;
  bool validate(LoadContext& ctx) const override;
};

}  // namespace tb
