#pragma once
// The device and network services of the engine in one module: the ads
// service, the Android bridge (toasts), the URL opener, vibration,
// reachability settings and the screenshot share button. It fills the
// overlays (toasts, banners, full-screen ads, the share button), takes the
// pointer while a full-screen ad is open, and writes the dump's "ads",
// "toasts", "urls" and "vibrations".
//
// Created on first use (world.module<ServicesModule>()); the app adds it
// before the UI and configures it. Without configure() it behaves as in a
// bare test: headless, no activity, nothing launched, no data folder.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ads/AdsService.h"
#include "engine/core/Module.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/Launcher.h"
#include "engine/services/Reachability.h"
#include "engine/services/ShareButton.h"
#include "engine/services/UrlOpener.h"
#include "engine/services/Vibration.h"

namespace tb {

class ServicesModule : public Module {
 public:
  struct Config {
    bool headless = true;    // nothing launched, no controller, full-screen ads close themselves
    bool autoplay = false;   // a bot plays: full-screen ads close themselves too
    bool activity = false;   // the Android activity exists (the app is running)
    std::string dataDir;     // where screenshots go
    std::uint64_t seed = 1;  // the run's seed; the ad network draws from its own stream of it
  };

  ServicesModule();  // reads the settings of World::current()
  void configure(const Config& config);

  ads::AdsService& ads() { return ads_; }
  android::AndroidBridge& android() { return android_; }
  Vibration& vibration() { return vibration_; }
  ShareButton& share() { return share_; }
  const UrlOpener& urls() const { return urls_; }
  const DeviceSettings& device() const { return device_; }
  void setDevice(const DeviceSettings& device);
  bool headless() const { return config_.headless; }

  bool openUrl(std::string_view url);

  void platformEvents(World& world) override;
  void uiEvents(World& world) override;
  void lateUpdate(World& world) override;
  void endFrame(World& world) override;
  void sceneUnloading(World& world) override;
  void dump(const World& world, Value& root) const override;

 private:
  bool mayLaunch() const { return !config_.headless && links_.launch; }

  Config config_;
  DeviceSettings device_;
  LinkSettings links_;
  ads::AdsService ads_;
  android::AndroidBridge android_;
  UrlOpener urls_;
  Vibration vibration_;
  ShareButton share_;
  Launcher launcher_;
};

}  // namespace tb
