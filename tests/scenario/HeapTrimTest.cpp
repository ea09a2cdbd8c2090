// When the heap trim runs: once a shown scene has settled, and not again for
// it; and that after tuneHeap() threads allocating at once share one arena.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb {
namespace {

// Frames as (scene shown, seconds of play) and the trims expected after them:
// one per scene shown, once it has been shown for the settle time.
struct TrimCase {
  const char* name;
  std::vector<std::pair<int, double>> frames;
  int trims;
};

TEST(HeapTrim, TrimsOnceASceneHasSettled) {
  constexpr double s = HeapTrim::settleSeconds;
  const TrimCase cases[] = {
      {"not yet settled", {{0, 0.0}, {0, s - 0.1}}, 0},
      {"settled", {{0, 0.0}, {0, s}}, 1},
      {"only once a scene", {{0, 0.0}, {0, s}, {0, 2 * s}, {0, 10 * s}}, 1},
      {"a switch before settling starts again", {{0, 0.0}, {1, s - 1}, {1, s}, {1, 2 * s - 1.1}}, 0},
      {"every scene shown", {{0, 0.0}, {0, s}, {1, 2 * s}, {1, 3 * s}, {0, 4 * s}, {0, 5 * s}}, 3},
  };
  for (const TrimCase& c : cases) {
    HeapTrim trim;
    for (auto [scene, seconds] : c.frames) trim.afterFrame(scene, seconds);
    EXPECT_EQ(trim.trims(), c.trims) << c.name;
  }
}

#if defined(__GLIBC__)
// The heaps malloc_info() reports, one per arena.
int arenas() {
  char* text = nullptr;
  std::size_t size = 0;
  FILE* f = open_memstream(&text, &size);
  if (!f) return -1;
  malloc_info(0, f);
  std::fclose(f);
  const std::string xml(text, size);
  std::free(text);
  int n = 0;
  for (std::size_t at = xml.find("<heap nr="); at != std::string::npos; at = xml.find("<heap nr=", at + 1)) ++n;
  return n;
}

TEST(HeapTuning, ThreadsAllocatingAtOnceShareOneArena) {
  tuneHeap();
  // Workers that allocate blocks of a raster's sizes all at once, as the
  // raster workers do after a scene load: without the tuning each would get
  // an arena of its own.
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([t] {
      std::vector<void*> blocks;
      for (int i = 0; i < 2000; ++i) blocks.push_back(std::malloc(std::size_t(64 + (i * 37 + t * 11) % 60000)));
      for (void* b : blocks) std::free(b);
    });
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(arenas(), 1);
}
#endif

}  // namespace
}  // namespace tb
