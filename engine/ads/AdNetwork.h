#pragma once
// The simulated ad network: the part of the ads service that a real SDK runs
// on its own thread. It decides fills, latencies and failures with its own
// generator (seeded once, never the world's) and raises its events on its own
// thread through `raise`.
//
// Time is the caller's: commands carry the unscaled time they were made at,
// and tick(now) lets the thread raise what is due by `now` while the caller
// waits. So an answer lands in the same frame on every run with the same seed,
// whatever the machine's speed.
//
// The web build has no threads: its variant (AdNetworkWeb.cpp) takes the
// commands and raises the events inside tick(), on the main thread, with the
// same answers at the same times.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/AdsSettings.h"
#include "engine/base/Random.h"

namespace tb::ads {

struct NetworkEvent {
  enum class Kind { Initialized, Loaded, LoadFailed, Opened, FailedToOpen, Earned, Closed };
  Kind kind = Kind::Initialized;
  std::uint64_t ticket = 0;
  AdError error;
  std::string responseInfo;  // Loaded
  Reward reward;             // Earned
};

struct NetworkCommand {
  enum class Kind { Initialize, Load, Show, Earn, Close };
  Kind kind = Kind::Initialize;
  std::uint64_t ticket = 0;
  double at = 0;                      // unscaled seconds when the client asked
  std::string unit;                   // Load
  bool online = true;                 // Load: the device could reach the internet
  std::optional<AdErrorCode> refuse;  // Show: why the client cannot show it
  Reward reward;                      // Earn
};

class AdNetwork {
 public:
  using Raise = std::function<void(NetworkEvent)>;  // called on the network's thread

  AdNetwork(AdsSettings settings, std::uint64_t seed, Raise raise);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Main thread. Settings apply to commands taken after the call.
  void submit(NetworkCommand command);
  void setSettings(const AdsSettings& settings);
  // Main thread: returns once the network's thread has taken every command
  // submitted so far and raised every event due by `now`.
  void tick(double now);
  // Commands waiting or answers scheduled: a tick has work to do.
  bool busy() const;
  std::thread::id threadId() const { return thread_.get_id(); }

 private:
  struct Scheduled {
    double due;
    std::uint64_t order;
    NetworkEvent event;
  };
  // Keeps the network's stream apart from the world's generator on the same seed.
  static constexpr std::uint64_t randomSalt = 0xA5D1'7E57'0000'0001ull;

  void run();
  // Takes the commands, then raises every answer due by `now`.
  void process(std::vector<NetworkCommand>& commands, double now, const AdsSettings& settings);
  void take(const NetworkCommand& c, const AdsSettings& s);
  void schedule(double due, NetworkEvent e);
  float unit01();  // [0, 1)

  // Shared with the network's thread, under mutex_.
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<NetworkCommand> inbox_;
  AdsSettings settings_;
  double tickTime_ = 0;
  std::uint64_t tickAsked_ = 0, tickDone_ = 0;
  std::size_t scheduledCount_ = 0;
  bool stop_ = false;
  // What busy() answers, written under mutex_ whenever the inbox or the count
  // changes: the frame asks every time and needs no lock for it.
  std::atomic<bool> busy_ = false;
  void noteBusy() { busy_.store(!inbox_.empty() || scheduledCount_ > 0, std::memory_order_release); }

  // The network's thread only.
  Random rng_;
  std::vector<Scheduled> scheduled_;
  std::uint64_t order_ = 0;
  Raise raise_;

  std::thread thread_;  // last: starts once everything above exists (not on the web)
};

}  // namespace tb::ads
