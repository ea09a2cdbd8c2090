// After tuneHeap(), threads allocating at once share one arena; the free
// pages in the middle of the heap go back to the system when asked.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/HeapTuning.h"
#include "app/MemoryLog.h"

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

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)  // their allocators are not glibc's
TEST(HeapTuning, FreeMemoryBetweenHeldBlocksGoesBackToTheSystem) {
  tuneHeap();
  // 16 MB of small blocks, one in 64 still held when the rest are freed, as
  // a few of a scene's objects outlive it: the heap cannot shrink, and the
  // free pages between the held blocks stay resident until given back.
  std::vector<void*> freed, held;
  freed.reserve(1 << 16);
  for (int i = 0; i < 1 << 16; ++i) {
    auto* b = static_cast<char*>(std::malloc(240));
    for (int k = 0; k < 240; k += 16) b[k] = char(i);
    (i % 64 == 63 ? held : freed).push_back(b);
  }
  for (void* b : freed) std::free(b);
  const std::int64_t before = residentKb();
  giveBackFreeHeap();
  const std::int64_t after = residentKb();
  for (void* b : held) std::free(b);
  ASSERT_GT(before, 0);
  EXPECT_GT(before - after, 8 * 1024) << "resident " << before << " kB before, " << after << " kB after";
}
#endif
#endif

}  // namespace
}  // namespace tb
