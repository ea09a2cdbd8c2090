// A frame of 1,000 animated objects, each playing a looping clip with a
// position track and a colour track on a component field (written through
// reflection), against a bare loop that samples the same keys and writes the
// same transforms and fields directly. Also counts heap allocations in steady
// frames (goal 0). ratio = engine frame ÷ bare loop.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "bench/BenchUtil.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/io/SceneLoader.h"

namespace {
// Counts every call of the replaced operator new in the process, set-up included, so only the
// difference between two readings means anything.
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like exhausted memory here, so a request for 0
  // bytes asks for 1.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must give it back
// with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tb {

class BenchTint : public Component {
 public:
  Vec4 color{1, 1, 1, 1};
};

}  // namespace tb

using tb::BenchTint;
// The clip's "BenchTint.color" track names this field by its registered string, so the two must
// change together.
TB_COMPONENT(BenchTint) { r.field("color", &BenchTint::color); }

int main(int argc, char** argv) {
  using namespace tb;
  namespace fs = std::filesystem;
  const bool quick = bench::quickMode(argc, argv);
  constexpr int objects = 1000;
  const int iterations = quick ? 300 : 3000;
  const int trials = quick ? 7 : 15;
  Log::setEcho(false);

  // The process id in the name keeps benches running at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("tb_anim_bench_" + std::to_string(::getpid()));
  fs::create_directories(root / "assets/animations");
  // These keys are repeated by hand in keyTimes, positions and colors below; change both together,
  // or the two sides no longer do the same work.
  writeTextFile((root / "assets/animations/pulse.json").string(), R"({"states": [{"name": "Pulse", "length": 1,
      "loop": true, "tracks": [
      {"target": "position", "keys": [[0, [0, 0]], [0.5, [0, 1]], [1, [0, 0]]]},
      {"target": "BenchTint.color", "keys": [[0, [1, 1, 1, 1]], [0.5, [1, 0, 0, 0.5]], [1, [1, 1, 1, 1]]]}]}]})");

  World world;
  internals(world).setDataRoot(root.string());
  SceneLoader loader(world, root.string());
  Value def;
  std::string error;
  parseJson(R"({"name": "o", "components": [{"type": "BenchTint"},
      {"type": "Animator", "controller": "animations/pulse.json"}]})",
            def, error);
  std::vector<std::string> errors;
  for (int i = 0; i < objects; ++i)
    if (!loader.buildObject(def, nullptr, errors)) {
      std::fprintf(stderr, "bench: %s\n", errors.empty() ? "build failed" : errors[0].c_str());
      return 1;
    }
  const float dt = 1.0f / 60;
  // Ten frames run before the count starts, so that what only the first frames allocate stays out
  // of the steady figure.
  for (int i = 0; i < 10; ++i) internals(world).frame(dt);

  const long before = gAllocations.load();
  constexpr int countedFrames = 100;
  for (int i = 0; i < countedFrames; ++i) internals(world).frame(dt);
  const double allocationsPerFrame = double(gAllocations.load() - before) / countedFrames;

  const double engine = bench::nsPerCall([&] { internals(world).frame(dt); }, iterations, trials);

  // The bare side: the same keys, sampled and written straight into the same objects.
  struct Bare {
    Transform* transform;
    BenchTint* tint;
    double time = 0;
  };
  // Holds plain pointers into the world's objects, so none may be destroyed while the bare loop
  // runs.
  std::vector<Bare> bare;
  for (GameObject* o : world.roots()) bare.push_back({&o->transform(), o->getComponent<BenchTint>()});
  const float keyTimes[3] = {0, 0.5f, 1};
  const Vec3 positions[3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  const Vec4 colors[3] = {{1, 1, 1, 1}, {1, 0, 0, 0.5f}, {1, 1, 1, 1}};
  const double baseline = bench::nsPerCall(
      [&] {
        for (Bare& b : bare) {
          b.time += dt;
          // The cast can round a time just under 1 up to 1.0f; that still picks segment 1 with u =
          // 1, so keyTimes[2] is the last key read.
          const float t = static_cast<float>(std::fmod(b.time, 1.0));
          const int i = t < keyTimes[1] ? 0 : 1;
          // At t = 0.75, i is 1 and u = (0.75 - 0.5) / 0.5 = 0.5, giving height 0.5 and colour (1,
          // 0.5, 0.5, 0.75).
          const float u = (t - keyTimes[i]) / (keyTimes[i + 1] - keyTimes[i]);
          b.transform->setLocalPosition(positions[i] + (positions[i + 1] - positions[i]) * u);
          b.tint->color = colors[i] + (colors[i + 1] - colors[i]) * u;
        }
        // Makes the compiler treat the written memory as observed, so it can't drop the stores
        // being timed.
        benchmark::ClobberMemory();
      },
      iterations, trials);

  fs::remove_all(root);
  std::printf("engine frame: %.1f ns (%.2f ns per animator)\n", engine, engine / objects);
  std::printf("bare loop:    %.1f ns (%.2f ns per object)\n", baseline, baseline / objects);
  std::printf("allocations per steady frame: %.2f\n", allocationsPerFrame);
  bench::printResult(
      {{"ratio", engine / baseline}, {"ns_per_animator", engine / objects}, {"allocations", allocationsPerFrame}});
  return 0;
}
