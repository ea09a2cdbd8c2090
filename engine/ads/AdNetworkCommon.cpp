/*
 * Turns commands into scheduled answers and raises those that have come due. Submitted commands
 * wait in the inbox under the mutex; processing then takes each one, decides its outcome at once
 * and files the event by due time. Settings and random draws therefore act when a command is
 * taken, not when its answer is raised.
 */
#include <algorithm>

#include "engine/ads/AdNetwork.h"

// The parts of the simulated network that both variants share: the threaded
// one (AdNetwork.cpp) and the web's, run inside tick() (AdNetworkWeb.cpp).

namespace tb::ads {

void AdNetwork::submit(NetworkCommand command) {
  std::lock_guard lock(mutex_);
  inbox_.push_back(std::move(command));
  noteBusy();
}

void AdNetwork::setSettings(const AdsSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

bool AdNetwork::busy() const { return busy_.load(std::memory_order_acquire); }

// The network's thread (the web: the main thread, inside tick()).
void AdNetwork::process(std::vector<NetworkCommand>& commands, double now, const AdsSettings& settings) {
  // Commands are taken before anything is raised, so an answer due at once goes out in this same
  // call.
  for (const NetworkCommand& c : commands) take(c, settings);
  commands.clear();
  // Due answers in time order, ties in the order they were scheduled.
  std::size_t due = 0;
  while (due < scheduled_.size() && scheduled_[due].due <= now) ++due;
  for (std::size_t i = 0; i < due; ++i) raise_(std::move(scheduled_[i].event));
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<std::ptrdiff_t>(due));
}

// Keeps scheduled_ sorted by due time and then by order, which lets process() raise and erase a
// simple prefix. With answers due at 5, 5 and 7, a new one due at 5 lands third.
void AdNetwork::schedule(double due, NetworkEvent e) {
  Scheduled s{due, order_++, std::move(e)};
  auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), s, [](const Scheduled& a, const Scheduled& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  scheduled_.insert(at, std::move(s));
}

// With a 32-bit draw, dropping 8 bits leaves 24, which a float holds exactly, so the largest
// result is 16777215 / 16777216 and never rounds up to 1.
float AdNetwork::unit01() { return static_cast<float>(rng_.next() >> 8) / 16777216.0f; }

void AdNetwork::take(const NetworkCommand& c, const AdsSettings& s) {
  using K = NetworkEvent::Kind;
  NetworkEvent e;
  e.ticket = c.ticket;
  switch (c.kind) {
    case NetworkCommand::Kind::Initialize:
      e.kind = K::Initialized;
      schedule(c.at, std::move(e));
      return;
    case NetworkCommand::Kind::Load: {
      e.kind = K::LoadFailed;
      if (c.unit.empty()) {
        e.error = {AdErrorCode::InvalidRequest, "Invalid request: the ad unit id is empty."};
        schedule(c.at, std::move(e));
        return;
      }
      if (!c.online) {
        e.error = {AdErrorCode::NetworkError, "Network error: the device is not connected to the internet."};
        schedule(c.at, std::move(e));
        return;
      }
      // Both draws happen for every request that goes out, so one setting
      // changes no other outcome of the same run.
      const float latency = s.loadLatency + s.latencyJitter * unit01();
      // The draw stays below 1, so a rate of 1 fills every request and a rate of 0 fills none.
      const bool filled = unit01() < s.fillRate;
      if (!s.reachable) {
        e.error = {AdErrorCode::NetworkError, "Network error: the ad server did not answer."};
      } else if (!filled) {
        e.error = {AdErrorCode::NoFill, "No fill."};
      } else {
        e.kind = K::Loaded;
        e.responseInfo = "{ResponseId: sim-" + std::to_string(c.ticket) + ", Network: simulated, Unit: " + c.unit + "}";
      }
      // Failures from the server arrive after the latency too, unlike the two early returns above.
      // A request made at 10 with latency 0.5, jitter 0.2 and a draw of 0.5 is answered at 10.6.
      schedule(c.at + latency, std::move(e));
      return;
    }
    case NetworkCommand::Kind::Show:
      // A refused show draws no random number, so it leaves later outcomes unchanged.
      if (c.refuse) {
        e.kind = K::FailedToOpen;
        e.error = {*c.refuse, *c.refuse == AdErrorCode::AlreadyShowing ? "Another full-screen ad is already showing."
                                                                       : "The ad is not ready to be shown."};
      } else if (unit01() < s.failToOpenRate) {
        e.kind = K::FailedToOpen;
        e.error = {AdErrorCode::InternalError, "The ad failed to open."};
      } else {
        e.kind = K::Opened;
      }
      schedule(c.at, std::move(e));
      return;
    case NetworkCommand::Kind::Earn:
      e.kind = K::Earned;
      e.reward = c.reward;
      schedule(c.at, std::move(e));
      return;
    case NetworkCommand::Kind::Close:
      e.kind = K::Closed;
      schedule(c.at, std::move(e));
      return;
  }
}

}  // namespace tb::ads
