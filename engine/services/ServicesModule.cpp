/*
 * Ties the services to the frame's hooks and to the settings. The overlay lists are rebuilt from
 * the ads, the Android bridge and the share button when one of them reports a change. The launcher
 * is passed on as a null pointer unless launching is allowed, so the URL opener and the share
 * button need no settings of their own.
 */
#include "engine/services/ServicesModule.h"

#include <cassert>

#include "engine/core/World.h"
#include "engine/services/SettingsBlock.h"

namespace tb {

namespace {
World& currentWorld() {
  World* w = World::current();
  assert(w && "the services module belongs to a live world");
  return *w;
}
}  // namespace

// The settings blocks are read once, here, so a world must already be current.
ServicesModule::ServicesModule()
    : device_(readSettingsBlock<DeviceSettings>(currentWorld(), "device")),
      links_(readSettingsBlock<LinkSettings>(currentWorld(), "links")),
      ads_(currentWorld()) {}

void ServicesModule::configure(const Config& config) {
  config_ = config;
  ads_.setSeed(config.seed);
  ads_.setAutoClose(config.headless || config.autoplay);
  android_.setActivityPresent(config.activity);
  share_.setDataDir(config.dataDir);
  vibration_.setRumble(!config.headless && device_.rumble);
}

// Rumble depends on both the device settings and the headless flag, so it is worked out again here
// as in configure().
void ServicesModule::setDevice(const DeviceSettings& device) {
  device_ = device;
  vibration_.setRumble(!config_.headless && device_.rumble);
}

bool ServicesModule::openUrl(std::string_view url) { return urls_.open(url, mayLaunch() ? &launcher_ : nullptr); }

void ServicesModule::platformEvents(World& world) { ads_.platformEvents(world); }

void ServicesModule::uiEvents(World& world) {
  // The ad is on top: it sees the pointer first and keeps it.
  if (ads_.showingFullScreen()) ads_.uiEvents(world);
  share_.uiEvents(world, mayLaunch() ? &launcher_ : nullptr);
}

void ServicesModule::lateUpdate(World& world) {
  android_.update(world);
  // The three lists are shared and cleared whole, so one service's change makes all three fill
  // them again.
  if (!ads_.overlaysChanged() && !android_.overlaysChanged() && !share_.overlaysChanged()) return;
  Overlays& o = world.overlays();
  o.toasts.clear();
  o.banners.clear();
  o.screens.clear();
  share_.fillOverlays(world, o);
  ads_.fillOverlays(world, o);  // after the share button: a full-screen ad covers it
  android_.fillOverlays(o);
}

void ServicesModule::endFrame(World&) { launcher_.reap(); }

void ServicesModule::sceneUnloading(World&) { share_.hide(); }

void ServicesModule::dump(const World&, Value& root) const {
  ads_.dump(root);
  android_.dump(root);
  urls_.dump(root);
  vibration_.dump(root);
}

}  // namespace tb
