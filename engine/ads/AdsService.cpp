/*
 * Connects the game's ad calls to the simulated network and keeps what is on screen. Each load or
 * show gets a ticket and goes out as a command; the network's answer is posted back to the world,
 * where the ticket finds the waiting load or ad. An opened ad is then timed, paid and closed by
 * the per-frame methods, whose Earn and Close commands return as events under the show's ticket.
 * Changes to what is visible set a flag that building the overlays clears.
 */
#include "engine/ads/AdsService.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/World.h"
#include "engine/services/Reachability.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/SettingsBlock.h"

namespace tb::ads {

namespace {
// Only the initialiser's side effect matters: it registers the settings record.
[[maybe_unused]] const bool registered = registerSettingsRecord<AdsSettings>("ads");
// Ads and banners carry the id of the service that made them, so a handle kept from an earlier
// world is recognised and ignored or refused.
std::atomic<std::uint64_t> nextServiceId{1};
constexpr const char* closePath = "Ads/Close";
constexpr const char* fullScreenName = "the full-screen ad";

NetworkCommand command(NetworkCommand::Kind kind, std::uint64_t ticket = 0) {
  NetworkCommand c;
  c.kind = kind;
  c.ticket = ticket;
  return c;
}
}  // namespace

std::string AdError::toString() const {
  return "Code: " + std::to_string(static_cast<int>(code)) + ", Message: " + message;
}

AdsService::AdsService(World& world)
    : world_(world), id_(nextServiceId++), settings_(readSettingsBlock<AdsSettings>(world, "ads")) {}

// The network's thread stops first: it raises only inside tick(), so nothing
// is posted once this runs.
AdsService::~AdsService() { network_.reset(); }

AdsService* AdsService::current() {
  World* w = World::current();
  return w ? &w->module<ServicesModule>().ads() : nullptr;
}

void AdsService::setSettings(const AdsSettings& settings) {
  settings_ = settings;
  if (network_) network_->setSettings(settings);
}

// The network is created on first use, so a world that makes no ad request starts no thread.
// Settings changed before then are only stored, and reach the network through its constructor.
AdNetwork& AdsService::network() {
  if (!network_) {
    network_ = std::make_unique<AdNetwork>(settings_, seed_, [this](NetworkEvent e) {
      // This callback runs where the network raises its events, so it only notes the thread and
      // posts; deliver() then touches the service's state from the world's side.
      lastRaise_.store(std::this_thread::get_id());
      world_.post([this, e = std::move(e)] { deliver(e); });
    });
  }
  return *network_;
}

void AdsService::submit(NetworkCommand c) {
  // Stamped from the same unscaled clock that tick() receives, so latency does not depend on the
  // game's time scale.
  c.at = world_.time().unscaledTime;
  network().submit(std::move(c));
}

void AdsService::submitLoad(std::uint64_t ticket, const std::string& unit) {
  NetworkCommand c = command(NetworkCommand::Kind::Load, ticket);
  c.unit = unit;
  // Reachability is read at the moment of the request, so the network's thread never has to look
  // at the world.
  c.online = internetReachability(world_) != Reachability::NotReachable;
  submit(std::move(c));
}

void AdsService::record(const char* op, AdKind kind, const std::string& unit) { records_.push_back({op, kind, unit}); }

// ---------------------------------------------------------------- client operations

void AdsService::initialize(std::function<void(const InitializationStatus&)> done) {
  initWaiting_.push_back(std::move(done));
  submit(command(NetworkCommand::Kind::Initialize));
}

void AdsService::load(AdKind kind, const std::string& unit, LoadDone done) {
  const std::uint64_t ticket = nextTicket_++;
  record("request", kind, unit);
  loads_[ticket] = Pending{kind, unit, std::move(done), {}};
  submitLoad(ticket, unit);
}

// An ad can be shown once, only by the service that loaded it, and not after its handle is
// destroyed.
bool AdsService::canShow(const detail::FullScreenState& ad) const {
  return ad.service == id_ && !ad.shown && !ad.destroyed;
}

void AdsService::show(const std::shared_ptr<detail::FullScreenState>& ad, std::function<void(const Reward&)> onEarned) {
  if (ad->service != id_) return;  // made in a world that is gone: nothing can answer it
  // Each show has a ticket of its own, so a refused second show of an open ad
  // never touches the open one's events.
  const std::uint64_t ticket = nextTicket_++;
  NetworkCommand c = command(NetworkCommand::Kind::Show, ticket);
  // The ad's own state is checked first, so showing the ad that is already open again gives
  // NotReady, while showing a different one gives AlreadyShowing. openingTicket_ covers the gap
  // between an accepted show and its Opened event.
  if (!canShow(*ad))
    c.refuse = AdErrorCode::NotReady;
  else if (openingTicket_ || presenting_)
    c.refuse = AdErrorCode::AlreadyShowing;
  record("show", ad->kind, ad->unit);
  if (!c.refuse) {
    // Set as soon as the show is accepted; a later FailedToOpen does not clear it, so that ad
    // stays spent.
    ad->shown = true;
    ad->onEarned = std::move(onEarned);
    openingTicket_ = ticket;
  }
  // Refused shows are entered too, because deliver() needs the entry to reach the ad's
  // onFailedToOpen.
  showing_[ticket] = ad;
  submit(std::move(c));
}

void AdsService::destroy(detail::FullScreenState& ad) {
  // An open ad stays on screen until closed; only its handle is spent.
  ad.destroyed = true;
}

std::shared_ptr<detail::BannerState> AdsService::createBanner(const std::string& unit, AdSize size,
                                                              AdPosition position) {
  auto b = std::make_shared<detail::BannerState>();
  b->service = id_;
  b->unit = unit;
  b->size = size;
  b->position = position;
  banners_.push_back(b);
  return b;
}

void AdsService::loadBanner(const std::shared_ptr<detail::BannerState>& banner) {
  if (banner->service != id_ || banner->destroyed) return;
  const std::uint64_t ticket = nextTicket_++;
  // A newer load replaces the ticket, so a late answer to an older one is ignored in deliver().
  banner->loadTicket = ticket;
  record("request", AdKind::Banner, banner->unit);
  loads_[ticket] = Pending{AdKind::Banner, banner->unit, {}, banner};
  submitLoad(ticket, banner->unit);
}

void AdsService::setBannerVisible(detail::BannerState& banner, bool visible) {
  if (banner.service != id_ || banner.destroyed) return;
  record(visible ? "show" : "hide", AdKind::Banner, banner.unit);
  // Every call is recorded, but only a real change asks for the overlays to be rebuilt.
  if (banner.visible != visible) overlaysChanged_ = true;
  banner.visible = visible;
}

void AdsService::destroyBanner(detail::BannerState& banner) {
  if (banner.service != id_ || banner.destroyed) return;
  record("destroy", AdKind::Banner, banner.unit);
  banner.destroyed = true;
  std::erase_if(banners_, [&](const auto& b) { return b.get() == &banner; });
  overlaysChanged_ = true;
}

// ---------------------------------------------------------------- events, on the main thread

void AdsService::deliver(const NetworkEvent& e) {
  using K = NetworkEvent::Kind;
  switch (e.kind) {
    case K::Initialized: {
      // The list is moved out first, so a callback that calls initialize() again does not alter
      // the one being walked. One event answers all callers waiting at that point.
      auto waiting = std::move(initWaiting_);
      initWaiting_.clear();
      for (auto& done : waiting)
        if (done) done({true, "simulated ad network ready"});
      return;
    }
    case K::Loaded:
    case K::LoadFailed: {
      auto it = loads_.find(e.ticket);
      if (it == loads_.end()) return;
      // The entry is taken out before the callback runs, so the callback can start another load
      // and a ticket is answered only once.
      Pending p = std::move(it->second);
      loads_.erase(it);
      if (p.kind == AdKind::Banner) {
        auto b = p.banner.lock();
        // A failed load leaves `loaded` as it was, so a banner that already has an ad keeps
        // showing it.
        if (b && !b->destroyed && b->loadTicket == e.ticket && e.kind == K::Loaded) {
          b->loaded = true;
          overlaysChanged_ = true;
        }
        return;
      }
      if (!p.done) return;
      if (e.kind == K::LoadFailed) {
        p.done(nullptr, e.error);
        return;
      }
      auto ad = std::make_shared<detail::FullScreenState>();
      ad->ticket = e.ticket;
      ad->service = id_;
      ad->kind = p.kind;
      ad->unit = p.unit;
      ad->responseInfo = e.responseInfo;
      p.done(std::move(ad), std::nullopt);
      return;
    }
    default:
      break;
  }
  auto it = showing_.find(e.ticket);
  if (it == showing_.end()) return;
  std::shared_ptr<detail::FullScreenState> ad = it->second.lock();
  // Opened and Earned keep the entry because more events follow under the same ticket; these two
  // kinds end the show.
  if (e.kind == K::FailedToOpen || e.kind == K::Closed) showing_.erase(it);
  if (!ad) return;
  switch (e.kind) {
    case K::Opened:
      open(e.ticket, ad);
      return;
    case K::FailedToOpen:
      // A refused show carries a different ticket, so its failure does not release another ad that
      // is still opening.
      if (e.ticket == openingTicket_) openingTicket_ = 0;
      if (auto failed = ad->onFailedToOpen) failed(e.error);
      return;
    case K::Earned: {
      record("reward", ad->kind, ad->unit);
      // A copy: the handler may destroy the ad or show another one.
      auto earned = ad->onEarned;
      if (earned) earned(e.reward);
      return;
    }
    case K::Closed: {
      // The ad is spent: its handlers go, so that one which holds the ad's
      // own handle does not keep it alive in a cycle.
      auto closed = std::move(ad->onClosed);
      // A moved-from std::function has an unspecified value, so it is emptied explicitly.
      ad->onClosed = nullptr;
      ad->onEarned = nullptr;
      if (closed) closed();
      return;
    }
    default:
      return;
  }
}

// ---------------------------------------------------------------- the full-screen ad

void AdsService::open(std::uint64_t showTicket, const std::shared_ptr<detail::FullScreenState>& ad) {
  openingTicket_ = 0;
  // The 1e-9 keeps rounding noise from adding a second: 4.2 starts the countdown at 5, and
  // 5.0000000001 does too.
  presenting_ = Presenting{ad, showTicket, world_.time().unscaledTime, false,
                           static_cast<int>(std::ceil(settings_.rewardedSeconds - 1e-9))};
  pressed_ = false;
  world_.input().focusChanges.push_back(false);  // dispatched in FrameStep::Focus of this frame
  overlaysChanged_ = true;
}

// Needs an ad on screen, since presenting_ is read unchecked. It is emptied here, before the
// Closed event comes back, so a close handler can show the next ad straight away.
void AdsService::close() {
  Presenting p = std::move(*presenting_);
  presenting_.reset();
  record("close", p.ad->kind, p.ad->unit);
  submit(command(NetworkCommand::Kind::Close, p.showTicket));
  focusGainDue_ = true;
  overlaysChanged_ = true;
}

void AdsService::platformEvents(World& world) {
  // Handled before any closing below, so the focus gain from an automatic close waits for the next
  // call.
  if (focusGainDue_) {
    world.input().focusChanges.push_back(true);
    focusGainDue_ = false;
  }
  if (presenting_) {
    Presenting& p = *presenting_;
    const double played = world.time().unscaledTime - p.openedAt;
    if (p.ad->kind == AdKind::Rewarded) {
      // `paid` limits the reward to one Earn command per show, however long the ad stays open.
      if (!p.paid && played >= settings_.rewardedSeconds - 1e-9) {
        p.paid = true;
        NetworkCommand c = command(NetworkCommand::Kind::Earn, p.showTicket);
        c.reward = {settings_.rewardType, settings_.rewardAmount};
        submit(std::move(c));
      }
      // Counts whole seconds, rounded up: with 5 seconds required and 1.3 played, 3.7 remain and 4
      // is shown. The overlays are rebuilt only when that number changes.
      const int left = p.paid ? 0 : static_cast<int>(std::ceil(settings_.rewardedSeconds - played - 1e-9));
      if (left != p.countdownShown) {
        p.countdownShown = left;
        overlaysChanged_ = true;
      }
    }
    // When payment and closing fall in one call, Earn is submitted first and equal times keep
    // their order, so Earned is raised before Closed drops the handlers. close() empties
    // presenting_, so `p` must not be used after it.
    if (autoClose_ && played >= settings_.autoCloseSeconds - 1e-9) close();
  }
  // Ticking last lets commands submitted above be taken in this same call. An idle network is
  // skipped, which saves the wait for its thread.
  if (network_ && network_->busy()) network_->tick(world.time().unscaledTime);
}

OverlayButton AdsService::closeButton(const World& world) const {
  const float w = 120, h = 60, margin = 16;
  // On a screen 540 wide the button starts at x = 540 - 120 - 16 = 404 and ends at 524, leaving
  // the margin on the right.
  return {closePath, "Close", static_cast<float>(world.screen().width) - w - margin, margin, w, h, true};
}

void AdsService::uiEvents(World& world) {
  if (!presenting_) return;
  Input& in = world.input();
  // The ad covers everything, the engine's other buttons too: a script's click
  // of anything but its close button is stopped, as a tap there would be.
  bool clicked = false;
  for (const std::string& path : in.scriptClicks)
    if (path == closePath)
      clicked = true;
    else
      Log::error("click " + path + ": blocked by " + fullScreenName);
  in.scriptClicks.clear();
  const OverlayButton b = closeButton(world);
  auto inside = [&](Vec2 p) { return p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height; };
  // A tap counts only if it is pressed and released on the button. The press is handled first, so
  // both can arrive in one frame.
  if (in.pointerDown) pressed_ = inside(in.pointerPosition);
  if (in.pointerUp) {
    clicked = clicked || (pressed_ && inside(in.pointerPosition));
    pressed_ = false;
  }
  // The ad covers the game: no pointer reaches anything below it.
  in.pointerDown = in.pointerUp = false;
  if (clicked) close();
}

void AdsService::fillOverlays(const World& world, Overlays& out) {
  overlaysChanged_ = false;
  for (const auto& b : banners_) {
    if (!b->loaded || !b->visible) continue;
    OverlayBanner strip;
    strip.top = b->position == AdPosition::Top;
    // A width of 0 marks a strip that spans the screen.
    strip.width = b->size == AdSize::FullWidth ? 0.0f : 320.0f;
    strip.height = 50;
    strip.label = "Test ad";
    out.banners.push_back(std::move(strip));
  }
  if (!presenting_) return;
  const Presenting& p = *presenting_;
  OverlayScreen s;
  s.name = fullScreenName;
  if (p.ad->kind == AdKind::Rewarded) {
    s.title = "Rewarded video";
    s.body = p.paid ? "Reward earned" : "Reward in " + std::to_string(p.countdownShown) + " s";
  } else {
    s.title = "Interstitial ad";
    s.body = "Test ad";
  }
  s.buttons.push_back(closeButton(world));
  out.screens.push_back(std::move(s));
}

void AdsService::dump(Value& root) const {
  Value& list = root["ads"];
  // An array already under "ads" is kept and appended to; anything else there is replaced.
  if (!list.isArray()) list = Value::array();
  for (const Record& r : records_) {
    Value e = Value::object();
    e.set("op", r.op);
    e.set("unit", r.unit);
    e.set("kind", enumName(r.kind));
    list.push(std::move(e));
  }
}

}  // namespace tb::ads
