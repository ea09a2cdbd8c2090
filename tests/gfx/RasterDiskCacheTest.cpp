// Rasters kept on disk: what is read back is what the rasteriser makes, bit
// for bit (whole or in bands, on the drawing thread or the workers); a file
// that is not sound is never used, and is made again; saves wait for the
// scene's first frame; the folder stays within its budget.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/RasterDiskCache.h"
#include "engine/gfx/RasterPool.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/RenderTarget.h"
#include "engine/gfx/SvgBands.h"
#include "engine/io/Json.h"
#include "tests/support/SamePixels.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;

std::string art(int w, int h, const char* fill = "#e04020") {
  const std::string W = std::to_string(w), H = std::to_string(h);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + W + "\" height=\"" + H + "\"><circle cx=\"" +
         std::to_string(w / 2) + "\" cy=\"" + std::to_string(h / 2) + "\" r=\"" + std::to_string(std::min(w, h) / 3) +
         "\" fill=\"" + fill + "\" stroke=\"#203040\" stroke-width=\"3\" opacity=\"0.7\"/></svg>";
}

std::string backdrop() {
  std::string svg;
  readTextFile(TB_SOURCE_ROOT "/assets/sprites/juice/bg.svg", svg);
  return svg;
}

// Saves `svg` at w x h as a scene's first frame would, and waits for the file.
void keep(RasterDiskCache& disk, const std::string& svg, int w, int h) {
  disk.beginScene(0);
  SDL_Surface* s = rasteriseKept(svg, w, h, &disk);
  disk.endScene();
  disk.write();
  disk.drain();
  SDL_FreeSurface(s);
}

std::vector<char> bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

TEST(RasterDiskCache, WhatIsReadBackIsTheRasterisersPixelsBitForBit) {
  TempDir dir;
  RasterDiskCache disk(dir.file("rasters"));
  struct Case {
    std::string svg;
    int w, h;
  };
  // The backdrop as a start draws it (rasterised in bands), a small picture
  // (whole), one sized by its width alone.
  const std::vector<Case> cases = {{backdrop(), 609, 1024}, {art(60, 90), 54, 81}, {art(300, 120), 151, 0}};
  ASSERT_FALSE(planBands(cases[0].svg, 609, 1024).bands.empty());
  disk.beginScene(0);
  for (const Case& c : cases) {
    EXPECT_FALSE(disk.has(c.svg, c.w, c.h));
    EXPECT_EQ(disk.load(c.svg, c.w, c.h), nullptr) << "nothing kept yet";
    SDL_FreeSurface(rasteriseKept(c.svg, c.w, c.h, &disk));
  }
  disk.endScene();
  disk.write();
  disk.drain();
  std::ifstream list(disk.folder() + "/scene-0.list");
  std::string line;
  int listed = 0;
  while (std::getline(list, line)) listed += fs::exists(disk.folder() + "/" + line);
  EXPECT_EQ(listed, 3) << "the scene's list names the entries its first frame used";
  for (const Case& c : cases) {
    ASSERT_TRUE(disk.has(c.svg, c.w, c.h)) << c.w;
    SDL_Surface* made = rasteriseSvg(c.svg, c.w, c.h);
    SDL_Surface* read = disk.load(c.svg, c.w, c.h);
    EXPECT_TRUE(samePixels(made, read)) << c.w << " x " << c.h;
    SDL_FreeSurface(made);
    SDL_FreeSurface(read);
  }
  // The next start reads the entries its first frame used ahead, and hands
  // them over for the same text and size only.
  {
    RasterDiskCache next(disk.folder());
    next.preload(0);
    next.beginScene(0);
    EXPECT_EQ(next.load(cases[1].svg, cases[1].w + 1, cases[1].h), nullptr) << "another size";
    for (const Case& c : cases) {
      SDL_Surface* made = rasteriseSvg(c.svg, c.w, c.h);
      SDL_Surface* read = next.load(c.svg, c.w, c.h);
      EXPECT_TRUE(samePixels(made, read)) << "read ahead: " << c.w << " x " << c.h;
      SDL_FreeSurface(made);
      SDL_FreeSurface(read);
    }
    next.endScene();
  }
  {
    RasterDiskCache unasked(disk.folder());
    unasked.preload(0);
    unasked.beginScene(0);
    unasked.endScene();  // what was read and not asked for is let go of
  }
  // The workers read it back too, as one job, with the same pixels.
  RasterPool pool(2);
  pool.useDiskCache(std::shared_ptr<RasterDiskCache>(&disk, [](RasterDiskCache*) {}));
  pool.submit(1, cases[0].svg, 609, 1024);
  SDL_Surface* aside = pool.take(1);
  SDL_Surface* made = rasteriseSvg(cases[0].svg, 609, 1024);
  EXPECT_TRUE(samePixels(aside, made));
  SDL_FreeSurface(aside);
  SDL_FreeSurface(made);
}

TEST(RasterDiskCache, AFileThatIsNotSoundIsNotUsedAndIsMadeAgain) {
  TempDir dir;
  RasterDiskCache disk(dir.file("rasters"));
  const std::string svg = art(80, 80), other = art(80, 80, "#20e040");
  keep(disk, svg, 80, 80);
  const std::string file = disk.fileFor(svg, 80, 80);
  const std::vector<char> sound = bytesOf(file);
  ASSERT_GT(sound.size(), 64u + svg.size());
  const std::size_t pixels = 64 + svg.size();
  struct Case {
    const char* what;
    std::function<void(std::vector<char>&)> spoil;
  };
  const std::vector<Case> cases = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"short of its last pixel", [](std::vector<char>& b) { b.resize(b.size() - 4); }},
      {"short of its header", [](std::vector<char>& b) { b.resize(40); }},
      {"a byte more", [](std::vector<char>& b) { b.push_back(0); }},
      {"a pixel changed", [&](std::vector<char>& b) { b[pixels + 4 * 80 * 40 + 160] ^= 1; }},
      {"the text changed", [](std::vector<char>& b) { b[64 + 10] ^= 1; }},
      {"another format version", [](std::vector<char>& b) { b[8] ^= 1; }},
      {"another surface size", [](std::vector<char>& b) { b[8 + 4 * 5] ^= 1; }},
      {"the checksum changed", [](std::vector<char>& b) { b[63] ^= 1; }},
  };
  SDL_Surface* made = rasteriseSvg(svg, 80, 80);
  for (const Case& c : cases) {
    std::vector<char> bad = sound;
    c.spoil(bad);
    writeBytes(file, bad);
    EXPECT_EQ(disk.load(svg, 80, 80), nullptr) << c.what;
    keep(disk, svg, 80, 80);  // rasterised, and saved again
    SDL_Surface* read = disk.load(svg, 80, 80);
    EXPECT_TRUE(samePixels(made, read)) << c.what << ": made again";
    SDL_FreeSurface(read);
  }
  SDL_FreeSurface(made);
  // Another picture whose file bears this one's name (the same name hash).
  keep(disk, other, 80, 80);
  fs::copy_file(disk.fileFor(other, 80, 80), file, fs::copy_options::overwrite_existing);
  EXPECT_EQ(disk.load(svg, 80, 80), nullptr) << "another picture's pixels";
  // A size the file was not made at.
  fs::copy_file(disk.fileFor(other, 80, 80), disk.fileFor(other, 81, 80));
  EXPECT_EQ(disk.load(other, 81, 80), nullptr);
}

TEST(RasterDiskCache, SavesWaitForTheFirstFrameAndTheFolderKeepsItsBudget) {
  TempDir dir;
  const std::string svg = art(100, 100);
  const std::size_t entry = 64 + svg.size() + 100 * 100 * 4;
  RasterDiskCache disk(dir.file("rasters"), 3 * entry);
  SDL_FreeSurface(rasteriseKept(svg, 100, 100, &disk));
  disk.drain();
  EXPECT_FALSE(disk.has(svg, 100, 100)) << "outside a scene's first frame nothing is saved";
  disk.beginScene(0);
  SDL_FreeSurface(rasteriseKept(svg, 100, 100, &disk));
  disk.drain();
  EXPECT_FALSE(disk.has(svg, 100, 100)) << "held until the frame is drawn";
  disk.endScene();
  disk.write();
  disk.drain();
  EXPECT_TRUE(disk.has(svg, 100, 100));
  for (int i = 0; i < 6; ++i) keep(disk, art(100 + i, 100), 100, 100);
  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& e : fs::directory_iterator(disk.folder()))
    if (e.path().extension() == ".raster") {
      total += e.file_size();
      ++files;
    }
  EXPECT_LE(total, 3 * entry);
  EXPECT_EQ(files, 3);
  EXPECT_TRUE(disk.has(art(105, 100), 100, 100)) << "the newest stays";
  // Saves never let out by a first frame are dropped with the cache.
  {
    RasterDiskCache held(dir.file("held"));
    held.beginScene(0);
    SDL_FreeSurface(rasteriseKept(svg, 100, 100, &held));
  }
  EXPECT_FALSE(fs::exists(dir.file("held")));
  // A run that ends right after its first frame writes what it saved.
  std::string ended;
  {
    RasterDiskCache last(dir.file("ended"));
    last.beginScene(0);
    SDL_FreeSurface(rasteriseKept(svg, 100, 100, &last));
    last.endScene();
    ended = last.fileFor(svg, 100, 100);
    EXPECT_FALSE(fs::exists(ended)) << "not while the frame after could be slowed";
  }
  EXPECT_TRUE(fs::exists(ended));
}

// The pixels of a texture of `target`, copied as they are onto the target
// (no blending) and read back.
std::vector<std::uint8_t> texturePixels(RenderTarget& target, const TextureInfo& t) {
  auto* renderer = static_cast<SDL_Renderer*>(target.nativeRenderer());
  auto* texture = static_cast<SDL_Texture*>(target.nativeTexture(t.id));
  int w = 0, h = 0;
  std::vector<std::uint8_t> out;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return out;
  SDL_BlendMode mode;
  SDL_GetTextureBlendMode(texture, &mode);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_Rect area{0, 0, w, h};
  SDL_RenderCopy(renderer, texture, nullptr, &area);
  out.resize(std::size_t(w) * std::size_t(h) * 4);
  if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) out.clear();
  SDL_SetTextureBlendMode(texture, mode);
  return out;
}

TEST(RasterDiskCache, AFirstFramesTextsAreReadBackWithTheirPixelsAndTheirWrapWidth) {
  TempDir dir;
  struct Case {
    std::string content;
    int px, wrap;
  };
  // One line; wrapped at a width it fits (laid out as one line, the wrap
  // width narrowed to it); wrapped over lines.
  const std::vector<Case> cases = {
      {"Score 120", 24, 0}, {"Play", 30, 400}, {"A longer text that wraps over a few lines", 18, 120}};
  auto draw = [&](RenderTarget& target, const Case& c, std::uint64_t owner) {
    const TextureInfo t = target.text(owner, c.content, "default", c.px, c.wrap);
    return std::make_pair(t, texturePixels(target, t));
  };
  auto plain = RenderTarget::offscreen(512, 256, TB_SOURCE_ROOT);
  auto first = RenderTarget::offscreen(512, 256, TB_SOURCE_ROOT);
  auto next = RenderTarget::offscreen(512, 256, TB_SOURCE_ROOT);
  ASSERT_TRUE(plain && first && next);
  {
    auto disk = std::make_shared<RasterDiskCache>(dir.file("rasters"));
    first->useDiskCache(disk);
    disk->beginScene(0);
    for (std::size_t i = 0; i < cases.size(); ++i) draw(*first, cases[i], i + 1);
    disk->endScene();
    disk->write();
    disk->drain();
  }
  auto disk = std::make_shared<RasterDiskCache>(dir.file("rasters"));
  disk->preload(0);
  next->useDiskCache(disk);
  disk->beginScene(0);
  const auto rendersBefore = RenderStats::textRenders;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto [read, readPixels] = draw(*next, cases[i], i + 1);
    const auto [made, madePixels] = draw(*plain, cases[i], i + 1);
    EXPECT_EQ(read.width, made.width) << cases[i].content;
    EXPECT_EQ(read.height, made.height) << cases[i].content;
    EXPECT_FALSE(madePixels.empty());
    EXPECT_TRUE(readPixels == madePixels) << cases[i].content;
  }
  EXPECT_EQ(RenderStats::textRenders, rendersBefore + std::int64_t(cases.size())) << "only the plain target rendered";
  disk->endScene();
  // After the first frame texts render as they change, and are not saved.
  const auto after = RenderStats::textRenders;
  next->text(9, "Score 130", "default", 24, 0);
  EXPECT_EQ(RenderStats::textRenders, after + 1);
}

}  // namespace
}  // namespace tb::test
