// What the ads service costs a frame while an answer is pending: each such
// frame hands the network's thread the time and waits for it to raise what is
// due (that is what keeps answers in the same frame on every run). Measured
// as a whole engine frame with the services module and a load in flight,
// against a bare condition-variable round trip to a second thread.
// ratio = busy services frame ÷ bare round trip. Also: an idle frame.

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "bench/BenchUtil.h"
#include "engine/ads/MobileAds.h"
#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/services/ServicesModule.h"

namespace {

class PingPong {
 public:
  PingPong() : thread_([this] { run(); }) {}
  ~PingPong() {
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void roundTrip() {
    std::unique_lock lock(m_);
    const auto asked = ++asked_;
    wake_.notify_one();
    done_.wait(lock, [&] { return done_count_ >= asked; });
  }

 private:
  void run() {
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || asked_ != done_count_; });
      if (stop_) return;
      done_count_ = asked_;
      done_.notify_all();
    }
  }
  std::mutex m_;
  std::condition_variable wake_, done_;
  std::uint64_t asked_ = 0, done_count_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  using namespace tb;
  const bool quick = bench::quickMode(argc, argv);
  const int iterations = quick ? 2000 : 20000;
  const int trials = quick ? 7 : 21;
  Log::setEcho(false);

  World world;
  auto& services = world.module<ServicesModule>();
  services.configure({});
  internals(world).frame(1.0f / 60);
  const double idle = bench::nsPerCall([&] { internals(world).frame(1.0f / 60); }, iterations, trials);

  ads::AdsSettings s;
  s.loadLatency = 1e9f;  // the answer never comes: every frame ticks the network
  services.ads().setSettings(s);
  ads::RewardedAd::load("bench", ads::AdRequest(), nullptr);
  internals(world).frame(1.0f / 60);
  const double busy = bench::nsPerCall([&] { internals(world).frame(1.0f / 60); }, iterations, trials);

  PingPong pp;
  const double baseline = bench::nsPerCall([&] { pp.roundTrip(); }, iterations, trials);

  std::printf("idle frame with services: %.0f ns\n", idle);
  std::printf("frame with a load pending: %.0f ns\n", busy);
  std::printf("bare round trip:           %.0f ns\n", baseline);
  bench::printResult({{"ratio", busy / baseline}, {"busy_ns", busy}, {"idle_ns", idle}});
  return 0;
}
