// A frame of an engine-only scene of 1,000 objects, each with one per-frame
// component, against the same work done by a bare loop of virtual calls.
// ratio = engine frame ÷ bare loop (goal ≤ 1.5).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"

namespace tb {

// The per-frame work of both sides: a little arithmetic on the object's own
// state, with the frame time read the same way on both sides.
float gFrameTime = 1.0f / 60;
struct Work {
  float phase = 0;
  void step(float dt) {
    phase += dt;
    if (phase > 1000.0f) phase = 0;
  }
};

class Spinner : public Component {
 public:
  Work work;
  void update() override { work.step(gFrameTime); }
};

struct BareBase {
  virtual ~BareBase() = default;
  virtual void update(float dt) = 0;
};
// As large as the engine's component, so that both loops walk the same amount
// of memory and the ratio measures the visit itself (list, skip test, dispatch).
struct BareSpinner : BareBase {
  Work work;
  std::byte payload[sizeof(Spinner) - sizeof(BareBase) - sizeof(Work)];
  void update(float) override { work.step(gFrameTime); }
};
static_assert(sizeof(BareSpinner) == sizeof(Spinner));

}  // namespace tb

using tb::Spinner;
TB_COMPONENT(Spinner) {}

int main(int argc, char** argv) {
  using namespace tb;
  const bool quick = bench::quickMode(argc, argv);
  constexpr int objects = 1000;
  const int iterations = quick ? 2000 : 20000;
  const int trials = quick ? 7 : 21;
  Log::setEcho(false);

  World world;
  for (int i = 0; i < objects; ++i) world.createObject(std::string("o")).addComponent<Spinner>();
  internals(world).frame(1.0f / 60);  // start hooks
  double engine = bench::nsPerCall([&] { internals(world).frame(1.0f / 60); }, iterations, trials);

  // Laid out one after another, as the engine's component pool lays them out.
  std::vector<BareSpinner> storage(objects);
  std::vector<BareBase*> bare;
  for (auto& b : storage) bare.push_back(&b);
  float dt = 1.0f / 60;
  double baseline = bench::nsPerCall(
      [&] {
        for (auto& b : bare) b->update(dt);
        benchmark::DoNotOptimize(dt);
        benchmark::ClobberMemory();
      },
      iterations, trials);

  std::printf("engine frame: %.1f ns (%.2f ns per object)\n", engine, engine / objects);
  std::printf("bare loop:    %.1f ns (%.2f ns per object)\n", baseline, baseline / objects);
  bench::printResult({{"ratio", engine / baseline}, {"ns_per_object", engine / objects}});
  return 0;
}
