// After tuneHeap(), threads allocating at once share one arena.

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
