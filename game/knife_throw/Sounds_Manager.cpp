/*
 * Polls seven static flags once per update and starts the matching audio sources. Components that
 * want a sound need no reference to this object: they set a flag, and cue consumes it in the next
 * update. Flags raised in the same frame do not displace one another, so a breaking log gets both
 * its next-level and its explosion sound in one step.
 */
#include "game/knife_throw/Sounds_Manager.h"

namespace tb {

bool Sounds_Manager::playThrowSound = false;
bool Sounds_Manager::playTrunkSound = false;
bool Sounds_Manager::playHitKnifeSound = false;
bool Sounds_Manager::playGameoverSound = false;
bool Sounds_Manager::playNextLevelSound = false;
bool Sounds_Manager::playKiwiSound = false;
bool Sounds_Manager::playTrunkExplodeSound = false;

TB_COMPONENT(Sounds_Manager) {
  r.field("ThrowSound", &Sounds_Manager::ThrowSound)
      .field("TrunkSound", &Sounds_Manager::TrunkSound)
      .field("HitKnifeSound", &Sounds_Manager::HitKnifeSound)
      .field("GameoverSound", &Sounds_Manager::GameoverSound)
      .field("NextLevelSound", &Sounds_Manager::NextLevelSound)
      .field("KiwiSound", &Sounds_Manager::KiwiSound)
      .field("TrunkExplodeSound", &Sounds_Manager::TrunkExplodeSound)
      .classWide("playThrowSound", &Sounds_Manager::playThrowSound)
      .classWide("playTrunkSound", &Sounds_Manager::playTrunkSound)
      .classWide("playHitKnifeSound", &Sounds_Manager::playHitKnifeSound)
      .classWide("playGameoverSound", &Sounds_Manager::playGameoverSound)
      .classWide("playNextLevelSound", &Sounds_Manager::playNextLevelSound)
      .classWide("playKiwiSound", &Sounds_Manager::playKiwiSound)
      .classWide("playTrunkExplodeSound", &Sounds_Manager::playTrunkExplodeSound);
}

namespace {
// An empty reference is skipped silently; cue still lowers the flag, so the request does not stay
// pending.
void play(const Ref<AudioSource>& player) {
  if (AudioSource* p = player.get()) p->Play();
}

// Plays the cue's players and lowers its flag, when the flag is raised.
template <class... Players>
void cue(bool& flag, const Players&... players) {
  // The fold below runs over the comma operator, which fixes the order: players start from left to
  // right as the caller lists them.
  if (!flag) return;
  (play(players), ...);
  flag = false;
}
}  // namespace

bool Sounds_Manager::validate(LoadContext& ctx) const {
  bool ok = true;
  const std::string saved = ctx.field;
  // Pairs each name with the address of its reference, so that one loop can check them all and
  // still name the one that is missing. A new sound needs a row here as well as a cue in update.
  const std::pair<const char*, const Ref<AudioSource>*> players[] = {{"ThrowSound", &ThrowSound},
                                                                     {"TrunkSound", &TrunkSound},
                                                                     {"HitKnifeSound", &HitKnifeSound},
                                                                     {"GameoverSound", &GameoverSound},
                                                                     {"NextLevelSound", &NextLevelSound},
                                                                     {"KiwiSound", &KiwiSound},
                                                                     {"TrunkExplodeSound", &TrunkExplodeSound}};
  for (const auto& [name, player] : players) {
    if (player->isSet()) continue;
    ctx.field = std::string("Sounds_Manager.") + name;
    ok = ctx.fail("must name an object with an AudioSource");
  }
  // The loop may have left the last failing name in ctx.field, so the caller's value is put back.
  ctx.field = saved;
  return ok;
}

void Sounds_Manager::update() {
  cue(playThrowSound, ThrowSound);
  cue(playTrunkSound, TrunkSound);
  cue(playHitKnifeSound, HitKnifeSound);
  // Shares HitKnifeSound with the cue above: when both flags are up in one step, Play is called on
  // that source twice.
  cue(playGameoverSound, GameoverSound, HitKnifeSound);
  cue(playNextLevelSound, NextLevelSound);
  cue(playKiwiSound, KiwiSound);
  cue(playTrunkExplodeSound, TrunkExplodeSound);
}

}  // namespace tb
