// Kept textures' pixels in pages of their own: which SDL allocations get
// them, that their bytes survive a realloc, that a render target's kept
// rasters take them and give them back when evicted, and the reserve that
// keeps freed pages for the next textures.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/gfx/PageRuns.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/TexturePages.h"

namespace tb::test {
namespace {

constexpr std::size_t page = 4096;
std::size_t pagesFor(std::size_t n) { return (n + page - 1) / page * page; }

bool filled(const void* p, std::size_t n, unsigned char value) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != value) return false;
  return true;
}

class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
#if !defined(__linux__)
    GTEST_SKIP() << "pages are mapped on Linux only here";
#endif
    ASSERT_TRUE(TexturePages::install());
    before = TexturePages::bytes();
  }
  std::size_t held() const { return TexturePages::bytes() - before; }
  std::size_t before = 0;
};

TEST_F(Pages, OnlyLargeAllocationsInAScopeGetPagesAndTheyGoBackWhole) {
  struct Case {
    const char* what;
    bool scoped, zeroed;
    std::size_t n;
    bool paged;
  };
  const Case cases[] = {
      {"large, in a scope", true, false, 64 << 10, true},
      {"large, zeroed, in a scope", true, true, 3 * page + 1, true},
      {"one page exactly", true, false, TexturePages::leastBytes, true},
      {"small, in a scope: the heap's", true, false, TexturePages::leastBytes - 1, false},
      {"large, outside a scope: the heap's", false, false, 64 << 10, false},
  };
  for (const Case& c : cases) {
    void* p = nullptr;
    {
      std::unique_ptr<TexturePages::Scope> scope(c.scoped ? new TexturePages::Scope : nullptr);
      p = c.zeroed ? SDL_calloc(1, c.n) : SDL_malloc(c.n);
    }
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(held(), c.paged ? pagesFor(c.n) : 0) << c.what;
    if (c.zeroed) {
      EXPECT_TRUE(filled(p, c.n, 0)) << c.what;
    }
    std::memset(p, 7, c.n);
    SDL_free(p);
    EXPECT_EQ(held(), 0u) << c.what;
  }
}

TEST_F(Pages, AReallocKeepsTheBytesWhereverTheBlockGoes) {
  const std::size_t n = 5 * page;
  void* p = nullptr;
  {
    TexturePages::Scope scope;
    p = SDL_malloc(n);
    ASSERT_NE(p, nullptr);
    std::memset(p, 3, n);
    p = SDL_realloc(p, n - 10);  // within its pages: stays
    EXPECT_EQ(held(), pagesFor(n));
    p = SDL_realloc(p, 3 * n);  // larger: new pages
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(held(), pagesFor(3 * n));
    EXPECT_TRUE(filled(p, n - 10, 3));
  }
  p = SDL_realloc(p, 100);  // small, outside a scope: to the heap
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(held(), 0u);
  EXPECT_TRUE(filled(p, 100, 3));
  p = SDL_realloc(p, 64 << 10);  // a heap block stays the heap's
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(held(), 0u);
  EXPECT_TRUE(filled(p, 100, 3));
  SDL_free(p);
}

TEST_F(Pages, AKeptRasterTakesPagesAndGivesThemBackWhenEvicted) {
  auto target = RenderTarget::offscreen(16, 16, TB_SOURCE_ROOT);
  ASSERT_TRUE(target);
  PictureInfo picture;
  picture.file = "fixture.svg";
  picture.width = picture.height = 100;
  picture.bytes =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><rect width=\"100\" "
      "height=\"100\" fill=\"#e04020\"/></svg>";
  const std::size_t start = held();
  const TextureInfo t = target->picture(picture, 0, 100, 100);
  ASSERT_GE(t.id, 0);
  EXPECT_GE(held() - start, std::size_t(t.width) * std::size_t(t.height) * 4);
  target->execute(DrawList{});
  // Room for one raster: the next picture pushes the first one out.
  target->setTextureBudget(std::size_t(t.width) * std::size_t(t.height) * 4);
  const std::size_t one = held() - start;
  ASSERT_GE(target->picture(picture, 1, 100, 100).id, 0);
  target->execute(DrawList{});
  EXPECT_EQ(target->cacheSizes().pictures, 1u);
  EXPECT_EQ(held() - start, one) << "the evicted raster's pages went back";
}

TEST(PageRuns, NeighboursJoinTheLeastRunServesAndTrimsCutTheHighestTail) {
  PageRuns runs;
  // Three runs added out of order, the middle one last: they join into one.
  runs.add(0x10000, 4 * page);
  runs.add(0x10000 + 8 * page, 2 * page);
  EXPECT_EQ(runs.count(), 2u);
  runs.add(0x10000 + 4 * page, 4 * page);
  EXPECT_EQ(runs.count(), 1u);
  EXPECT_EQ(runs.bytes(), 10 * page);

  // A run apart; a block is cut from the least run that holds it.
  runs.add(0x80000, 3 * page);
  EXPECT_EQ(runs.take(2 * page), 0x80000u);
  EXPECT_EQ(runs.take(page), 0x80000u + 2 * page) << "the rest of that run";
  EXPECT_EQ(runs.take(5 * page), 0x10000u);
  EXPECT_EQ(runs.take(6 * page), 0u) << "5 pages are left, in one run";
  EXPECT_EQ(runs.bytes(), 5 * page);

  // Given back, the block joins its neighbour again.
  runs.add(0x10000, 5 * page);
  EXPECT_EQ(runs.count(), 1u);
  EXPECT_EQ(runs.take(10 * page), 0x10000u);
  EXPECT_EQ(runs.count(), 0u);

  // A trim takes from the highest run's end, and no more than there is.
  runs.add(0x10000, 4 * page);
  runs.add(0x80000, 2 * page);
  const PageRuns::Run a = runs.cutTail(page);
  EXPECT_EQ(a.at, 0x80000u + page);
  EXPECT_EQ(a.length, page);
  const PageRuns::Run b = runs.cutTail(10 * page);
  EXPECT_EQ(b.at, 0x80000u);
  EXPECT_EQ(b.length, page) << "what is left of the highest run, not more";
  EXPECT_EQ(runs.bytes(), 4 * page);
  runs.cutTail(4 * page);
  EXPECT_EQ(runs.cutTail(page).length, 0u);
}

// The pages held and kept stay at the reserve's size while blocks come and
// go, a freed block's pages serve the next one (zeroed where asked), and a
// block larger than any free run gets pages of its own that go back when it
// is freed.
TEST_F(Pages, AReserveKeepsItsSizeAsBlocksComeAndGo) {
  TexturePages::settle();
  const std::size_t size = std::min(TexturePages::reserved() + 64 * page, TexturePages::mostReserved);
  TexturePages::reserve(size);
  TexturePages::settle();
  auto total = [] { return TexturePages::bytes() + TexturePages::kept(); };
  ASSERT_EQ(total(), size);
  const std::size_t n = 16 * page;
  {
    TexturePages::Scope scope;
    void* p = SDL_malloc(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(held(), n);
    EXPECT_EQ(total(), size) << "the block came out of the reserve";
    std::memset(p, 9, n);
    SDL_free(p);
    EXPECT_EQ(held(), 0u);
    EXPECT_EQ(total(), size) << "its pages went back to it";

    void* z = SDL_calloc(1, n);
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(filled(z, n, 0)) << "a reused page is zeroed for calloc";
    SDL_free(z);

    void* big = SDL_malloc(2 * size);
    ASSERT_NE(big, nullptr);
    EXPECT_GT(total(), size);
    std::memset(big, 1, 2 * size);
    SDL_free(big);
    EXPECT_EQ(total(), size) << "pages beyond the reserve went back to the system";
  }
  TexturePages::reserve(size / 2);
  EXPECT_EQ(TexturePages::reserved(), size) << "a smaller reserve changes nothing";
  TexturePages::reserve(std::size_t(4) << 30);  // a 4 GB texture budget's
  TexturePages::settle();
  EXPECT_EQ(TexturePages::reserved(), TexturePages::mostReserved);
  EXPECT_LE(total(), TexturePages::mostReserved);
}

}  // namespace
}  // namespace tb::test
