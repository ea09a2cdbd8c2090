/*
 * Answers reachability from the device setting first, and from the machine only for Auto, or for
 * Default in a run that is not headless.
 */
#include "engine/services/Reachability.h"

#include "engine/core/World.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {

// Nothing reads this constant; initialising it is what makes the registration call.
[[maybe_unused]] const bool registered = registerSettingsRecord<DeviceSettings>("device");

}  // namespace

Reachability internetReachability(const World& world) {
  const ServicesModule* m = world.findModule<ServicesModule>();
  const ReachabilitySetting setting = m ? m->device().reachability : ReachabilitySetting::Default;
  // A world without the services module counts as headless with the Default setting, so it gets
  // ViaLocalNetwork, whereas having no world at all gives NotReachable.
  const bool headless = m ? m->headless() : true;
  switch (setting) {
    case ReachabilitySetting::None:
      return Reachability::NotReachable;
    case ReachabilitySetting::Mobile:
      return Reachability::ViaMobileData;
    case ReachabilitySetting::Local:
      return Reachability::ViaLocalNetwork;
    case ReachabilitySetting::Auto:
      return machineReachability();
    case ReachabilitySetting::Default:
      break;
  }
  return headless ? Reachability::ViaLocalNetwork : machineReachability();
}

Reachability internetReachability() {
  const World* w = World::current();
  return w ? internetReachability(*w) : Reachability::NotReachable;
}

}  // namespace tb
