/*
 * Runs the simulated network on its own thread, which sleeps until a tick hands it a time. The
 * caller then waits while the thread processes queued commands and due answers. Copying tickAsked_
 * into tickDone_ releases the caller.
 */
#include "engine/ads/AdNetwork.h"

namespace tb::ads {

AdNetwork::AdNetwork(AdsSettings settings, std::uint64_t seed, Raise raise)
    : settings_(std::move(settings)), rng_(seed ^ randomSalt), raise_(std::move(raise)), thread_([this] { run(); }) {}

AdNetwork::~AdNetwork() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AdNetwork::tick(double now) {
  std::unique_lock lock(mutex_);
  tickTime_ = now;
  const std::uint64_t asked = ++tickAsked_;
  wake_.notify_one();
  done_.wait(lock, [&] { return tickDone_ >= asked; });
}

void AdNetwork::run() {
  std::unique_lock lock(mutex_);
  std::vector<NetworkCommand> commands;
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || tickAsked_ != tickDone_; });
    if (stop_) return;
    commands.swap(inbox_);
    const double now = tickTime_;
    const std::uint64_t asked = tickAsked_;
    const AdsSettings settings = settings_;
    lock.unlock();

    // Runs unlocked, so the raise callback never holds the mutex.
    process(commands, now, settings);

    lock.lock();
    scheduledCount_ = scheduled_.size();
    noteBusy();
    tickDone_ = asked;
    done_.notify_all();
  }
}

}  // namespace tb::ads
