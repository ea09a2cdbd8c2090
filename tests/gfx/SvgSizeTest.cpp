// The size start-up reads from an SVG's attributes is the size the
// rasterizer gives it, for every picture the game ships; the forms it does not
// read are left to the rasterizer.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/gfx/SvgSize.h"
#include "engine/io/Json.h"

namespace tb::test {
namespace {

TEST(SvgSize, OfEveryShippedPictureIsTheRasterizersSize) {
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TB_FIXTURES "/../../assets")) {
    if (entry.path().extension() != ".svg") continue;
    std::string bytes;
    ASSERT_TRUE(readTextFile(entry.path().string(), bytes));
    const auto declared = svgDeclaredSize(bytes);
    ASSERT_TRUE(declared) << entry.path() << " declares no plain size";
    // The stream reads from `bytes` in place and the loader does not close it, so `bytes` must
    // stay unchanged until the close below.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(s, nullptr) << entry.path();
    EXPECT_EQ(declared->first, s->w) << entry.path();
    EXPECT_EQ(declared->second, s->h) << entry.path();
    SDL_FreeSurface(s);
    ++checked;
  }
  // A folder without any SVG would get through the loop with nothing compared.
  EXPECT_GT(checked, 0);
}

struct Declared {
  const char* svg;
  int width, height;  // 0: not read, the rasterizer measures
};

TEST(SvgSize, ReadsPlainNumbersAndLeavesTheRest) {
  // A fraction is rounded up, so 10.2px reads as 11, and stroke-width must not be mistaken for
  // width. Nothing is read from percentages, other units, a missing, zero, negative or huge size,
  // a tag that merely begins with svg, or a tag that is never closed.
  const Declared cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)", 120, 80},
      {R"(<?xml version="1.0"?><svg width='10.2px' height="3">)", 11, 3},
      {R"(<svg viewBox="0 0 10 10" stroke-width="4" width="7" height="9">)", 7, 9},
      {R"(<svg width="50%" height="10">)", 0, 0},
      {R"(<svg width="10mm" height="10">)", 0, 0},
      {R"(<svg viewBox="0 0 10 10">)", 0, 0},
      {R"(<svg width="0" height="10">)", 0, 0},
      {R"(<svg width="-4" height="10">)", 0, 0},
      {R"(<svg width="1e300" height="10">)", 0, 0},
      {R"(<svgx width="4" height="4">)", 0, 0},
      {R"(<svg width="4" height="4")", 0, 0},
      {"<svg/>", 0, 0},
      {"", 0, 0},
  };
  for (const Declared& c : cases) {
    const auto got = svgDeclaredSize(c.svg);
    // A width of 0 in the table stands for no answer at all, so the height is not looked at.
    if (c.width == 0) {
      EXPECT_FALSE(got) << c.svg;
    } else {
      ASSERT_TRUE(got) << c.svg;
      EXPECT_EQ(got->first, c.width) << c.svg;
      EXPECT_EQ(got->second, c.height) << c.svg;
    }
  }
}

}  // namespace
}  // namespace tb::test
