#include "engine/ads/AdNetwork.h"

// The web variant: no thread. tick() does on the main thread what the
// network's thread does on the desktop, so the same seed gives the same
// answers in the same frames.

namespace tb::ads {

AdNetwork::AdNetwork(AdsSettings settings, std::uint64_t seed, Raise raise)
    : settings_(std::move(settings)), rng_(seed ^ randomSalt), raise_(std::move(raise)) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::tick(double now) {
  std::vector<NetworkCommand> commands;
  AdsSettings settings;
  {
    std::lock_guard lock(mutex_);
    commands.swap(inbox_);
    settings = settings_;
  }
  process(commands, now, settings);
  std::lock_guard lock(mutex_);
  scheduledCount_ = scheduled_.size();
  noteBusy();
}

}  // namespace tb::ads
