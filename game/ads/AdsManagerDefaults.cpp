/*
 * Registers the "adsManager" settings record during static initialisation and reads it back under
 * the same name, which must match.
 */
#include "game/ads/AdsManagerDefaults.h"

#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {
[[maybe_unused]] const bool registered = registerSettingsRecord<AdsManagerDefaults>("adsManager");
}  // namespace

AdsManagerDefaults adsManagerDefaults(const World& world) {
  return readSettingsBlock<AdsManagerDefaults>(world, "adsManager");
}

}  // namespace tb
