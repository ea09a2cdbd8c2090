/*
 * Runs the game headless through runTwinblade(), lets it write screenshots into a temporary folder
 * and checks the files it leaves. The exit status is asserted before a file is opened, so a failed
 * run shows its output and not just a missing picture. Some checks read single pixels through at()
 * and expectColour(); others compare two files byte for byte, which needs both the drawing and the
 * PNG encoding to be repeatable.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

struct Pixel {
  int r, g, b;
};

Pixel at(SDL_Surface* s, int x, int y) {
  // A pixel may be three bytes wide, so it is copied by its real size into a zeroed word rather
  // than read through a wider pointer.
  Uint32 v = 0;
  std::memcpy(&v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
              s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

// Allows three levels of difference on each channel and ignores alpha.
void expectColour(SDL_Surface* s, int x, int y, Pixel want, const char* what) {
  Pixel p = at(s, x, y);
  EXPECT_NEAR(p.r, want.r, 3) << what;
  EXPECT_NEAR(p.g, want.g, 3) << what;
  EXPECT_NEAR(p.b, want.b, 3) << what;
}

TEST(Screenshot, TheShowcaseShowsItsColoursWhereTheyBelong) {
  TempDir dir;
  for (const char* name : {"a.png", "b.png"}) {
    RunResult r = runTwinblade({"--headless", "--scene", "2", "--frames", "30", "--screenshot", dir.file(name)});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string a, b;
  ASSERT_TRUE(readTextFile(dir.file("a.png"), a));
  ASSERT_TRUE(readTextFile(dir.file("b.png"), b));
  EXPECT_EQ(a, b) << "the same run draws the same picture";

  SDL_Surface* s = IMG_Load(dir.file("a.png").c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_EQ(s->w, 540);
  EXPECT_EQ(s->h, 960);
  expectColour(s, 70, 915, {255, 0, 0}, "the red swatch, bottom-left");
  expectColour(s, 500, 480, {0x20, 0x3a, 0x5c}, "the camera's background");
  expectColour(s, 100, 530, {0x3d, 0xdc, 0x84}, "the slider's fill at 0.6");
  expectColour(s, 440, 530, {0x10, 0x24, 0x3b}, "the slider's track past the fill");
  expectColour(s, 120, 760, {0xe6, 0x39, 0x46}, "the first cell of the grid");
  std::set<int> colours;
  // Every seventh pixel each way is enough: 78 x 138 samples, each packed into one number, so that
  // pure red becomes 0xff0000.
  for (int y = 0; y < s->h; y += 7)
    for (int x = 0; x < s->w; x += 7) {
      Pixel p = at(s, x, y);
      colours.insert(p.r << 16 | p.g << 8 | p.b);
    }
  EXPECT_GT(colours.size(), 50u) << "not blank";
  SDL_FreeSurface(s);
}

TEST(Screenshot, AScriptedScreenshotIsWritten) {
  TempDir dir;
  // No frame count is passed to this run, so the quit line, set a little after the screenshot, is
  // what ends it.
  writeTextFile(dir.file("s.txt"), "0.2 screenshot " + dir.file("mid.png") + "\n0.3 quit\n");
  RunResult r = runTwinblade({"--headless", "--scene", "2", "--script", dir.file("s.txt")});
  ASSERT_EQ(r.status, 0) << r.output;
  SDL_Surface* s = IMG_Load(dir.file("mid.png").c_str());
  ASSERT_NE(s, nullptr);
  expectColour(s, 70, 915, {255, 0, 0}, "the red swatch");
  SDL_FreeSurface(s);
}

// The juice game's level-complete panel drawn frame by frame, with what its
// board covers left out and with everything drawn: the same picture.
TEST(Screenshot, LeavingOutWhatIsCoveredChangesNoPixel) {
  TempDir dir;
  std::string script;
  ASSERT_TRUE(readTextFile(TB_SOURCE_ROOT "/scripts/screens/juice_level_complete.script", script));
  for (const char* name : {"culled", "whole"}) {
    const std::string shot = "screenshot " + dir.file(std::string(name) + ".png");
    const auto at = script.find("screenshot docs/screens/juice_level_complete.png");
    // Only the output path in the shipped script is swapped; if that line ever changes, this stops
    // the test before it runs an unaltered script.
    ASSERT_NE(at, std::string::npos);
    std::string mine = script;
    mine.replace(at, std::strlen("screenshot docs/screens/juice_level_complete.png"), shot);
    writeTextFile(dir.file(std::string(name) + ".script"), mine + "16.5 quit\n");
  }
  writeTextFile(dir.file("whole.json"), R"({"render": {"skipCovered": false}})");
  const std::vector<std::string> common = {"--headless", "--draw", "--scene", "juice", "--set",
                                           "Knife:BoxCollider2D.size=[12,2.3]"};
  for (const char* name : {"culled", "whole"}) {
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--script", dir.file(std::string(name) + ".script")});
    // The settings file is the only difference between the runs apart from their output names.
    if (std::string(name) == "whole") args.insert(args.end(), {"--settings", dir.file("whole.json")});
    RunResult r = runTwinblade(args);
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string culled, whole;
  ASSERT_TRUE(readTextFile(dir.file("culled.png"), culled));
  ASSERT_TRUE(readTextFile(dir.file("whole.png"), whole));
  // Two blank pictures would be equal too, so a least size is asked for.
  EXPECT_GT(culled.size(), 10000u);
  // Compared inside EXPECT_TRUE, so a mismatch does not print two binary files.
  EXPECT_TRUE(culled == whole) << "the two pictures differ";
}

}  // namespace
}  // namespace tb::test
