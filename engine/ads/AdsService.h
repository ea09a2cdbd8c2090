#pragma once
// The main-thread side of the ads service: it keeps the ads the client holds,
// hands the network's events to the main thread, shows full-screen ads and
// banners through the overlays, and records requests, shows and closes for the
// state dump. Game code reaches it through the client classes of MobileAds.h.
//
// The network raises every answer on its own thread; this side re-posts each
// one with World::post, so load callbacks, closed and failed-to-open handlers
// and earned rewards run on the main thread in FrameStep::PlatformEvents, before any
// game hook of that frame.
//
// A full-screen ad opens in the frame after show() and the app loses focus in
// that frame; it closes by its close button ("Ads/Close" for scripts), or by
// itself after autoCloseSeconds when auto-close is on (headless, autoplay),
// and the app regains focus in the frame after. While it is open it takes the
// pointer, and every script click but its close button's, each logged as
// "click PATH: blocked by the full-screen ad". A rewarded video pays when it has played rewardedSeconds; closed
// earlier it pays nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Overlays.h"

namespace tb {
class Value;
class World;
}  // namespace tb

namespace tb::ads {

namespace detail {
struct FullScreenState {
  std::uint64_t ticket = 0;
  std::uint64_t service = 0;  // the AdsService that made it
  AdKind kind = AdKind::Interstitial;
  std::string unit;
  std::string responseInfo;
  bool shown = false;
  bool destroyed = false;
  std::function<void()> onClosed;
  std::function<void(const AdError&)> onFailedToOpen;
  std::function<void(const Reward&)> onEarned;
};
struct BannerState {
  std::uint64_t service = 0;
  std::string unit;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Bottom;
  std::uint64_t loadTicket = 0;  // the latest load; older answers are ignored
  bool loaded = false;
  bool visible = true;
  bool destroyed = false;
};
}  // namespace detail

class AdsService {
 public:
  using LoadDone = std::function<void(std::shared_ptr<detail::FullScreenState>, std::optional<AdError>)>;

  explicit AdsService(World& world);
  ~AdsService();
  AdsService(const AdsService&) = delete;
  AdsService& operator=(const AdsService&) = delete;

  // The service of the current world (its module made on first use), or null with no world.
  static AdsService* current();
  std::uint64_t id() const { return id_; }

  // Configuration (before the first request for the seed).
  void setSeed(std::uint64_t seed) { seed_ = seed; }
  void setSettings(const AdsSettings& settings);
  const AdsSettings& settings() const { return settings_; }
  void setAutoClose(bool on) { autoClose_ = on; }

  // Client operations, main thread.
  void initialize(std::function<void(const InitializationStatus&)> done);
  void load(AdKind kind, const std::string& unit, LoadDone done);
  bool canShow(const detail::FullScreenState& ad) const;
  void show(const std::shared_ptr<detail::FullScreenState>& ad, std::function<void(const Reward&)> onEarned);
  void destroy(detail::FullScreenState& ad);
  std::shared_ptr<detail::BannerState> createBanner(const std::string& unit, AdSize size, AdPosition position);
  void loadBanner(const std::shared_ptr<detail::BannerState>& banner);
  void setBannerVisible(detail::BannerState& banner, bool visible);
  void destroyBanner(detail::BannerState& banner);

  // Frame steps, driven by the services module.
  void platformEvents(World& world);
  void uiEvents(World& world);
  // Whether the overlays changed since the last fill.
  bool overlaysChanged() const { return overlaysChanged_; }
  void fillOverlays(const World& world, Overlays& out);
  void dump(Value& root) const;

  bool showingFullScreen() const { return presenting_.has_value(); }
  // The thread that raised the latest event (the network's), for tests.
  std::thread::id lastRaiseThread() const { return lastRaise_.load(); }

 private:
  struct Pending {
    AdKind kind;
    std::string unit;
    LoadDone done;
    std::weak_ptr<detail::BannerState> banner;
  };
  struct Presenting {
    std::shared_ptr<detail::FullScreenState> ad;
    std::uint64_t showTicket = 0;
    double openedAt = 0;
    bool paid = false;
    int countdownShown = -1;  // the whole seconds the body text shows
  };
  struct Record {
    const char* op;
    AdKind kind;
    std::string unit;
  };

  AdNetwork& network();
  void submit(NetworkCommand c);
  void submitLoad(std::uint64_t ticket, const std::string& unit);
  void deliver(const NetworkEvent& e);
  void open(std::uint64_t showTicket, const std::shared_ptr<detail::FullScreenState>& ad);
  void close();
  OverlayButton closeButton(const World& world) const;
  void record(const char* op, AdKind kind, const std::string& unit);

  World& world_;
  const std::uint64_t id_;
  std::uint64_t seed_ = 1;
  AdsSettings settings_;
  bool autoClose_ = false;
  std::unique_ptr<AdNetwork> network_;
  std::uint64_t nextTicket_ = 1;
  std::atomic<std::thread::id> lastRaise_{};

  std::vector<std::function<void(const InitializationStatus&)>> initWaiting_;
  std::unordered_map<std::uint64_t, Pending> loads_;
  std::unordered_map<std::uint64_t, std::weak_ptr<detail::FullScreenState>> showing_;  // show asked, not closed
  std::vector<std::shared_ptr<detail::BannerState>> banners_;                          // until destroyed, handle or not
  std::optional<Presenting> presenting_;
  std::uint64_t openingTicket_ = 0;  // a show that has not opened or failed yet
  bool focusGainDue_ = false;
  bool pressed_ = false;
  bool overlaysChanged_ = false;
  std::string body_;
  std::vector<Record> records_;
};

}  // namespace tb::ads
