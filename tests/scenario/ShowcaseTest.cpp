// The whole app, headless, on the showcase scene: every module in its place,
// scripted clicks reaching buttons by path and by pixel, and each module's
// part of the dump filled in.

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

const Value* objectAt(const Value& dump, const std::string& path) {
  for (const Value& o : dump.find("objects")->asArray())
    if (o.find("path")->asString() == path) return &o;
  return nullptr;
}

TEST(Showcase, ScriptedClicksDriveTheWidgetsAndEveryModuleReports) {
  TempDir dir;
  writeTextFile(dir.file("script.txt"),
                "0.2 click Canvas/Buttons/Fill\n"
                "0.4 click Canvas/Buttons/Popup\n"
                "0.6 click Canvas/Buttons/Locked\n"
                "0.8 screenshot " +
                    dir.file("shot.png") +
                    "\n"
                    "1.5 dump " +
                    dir.file("mid.json") +
                    "\n"
                    "1.6 click Canvas/Popup/Close\n"
                    "1.7 click Nowhere/Button\n");
  RunResult r = runTwinblade({"--headless", "--scene", "2", "--seconds", "2", "--data-dir", dir.path(), "--script",
                              dir.file("script.txt"), "--dump", dir.file("end.json")});
  ASSERT_EQ(r.status, 0) << r.output;

  Value mid, end;
  std::string error;
  std::string text;
  ASSERT_TRUE(readTextFile(dir.file("mid.json"), text));
  ASSERT_TRUE(parseJson(text, mid, error)) << error;
  ASSERT_TRUE(readTextFile(dir.file("end.json"), text));
  ASSERT_TRUE(parseJson(text, end, error)) << error;

  // The fill button moved the slider; the popup was shown, then closed again.
  const Value* level = objectAt(end, "Canvas/Level");
  ASSERT_NE(level, nullptr);
  EXPECT_GT(level->find("value")->asDouble(), 0.6);
  EXPECT_EQ(objectAt(mid, "Canvas/Popup")->find("alpha")->asDouble(), 1.0);
  EXPECT_EQ(objectAt(end, "Canvas/Popup")->find("alpha")->asDouble(), 0.0);

  // The animator's clip event played the star's sound, more than once in 2 s.
  const auto& sounds = end.find("sounds")->asArray();
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].find("object")->asString(), "Canvas/Star");

  // A click on a path that nothing owns is reported, and the run goes on.
  bool missing = false;
  for (const Value& e : end.find("log")->asArray())
    missing = missing || e.find("message")->asString() == "click: no button at 'Nowhere/Button'";
  EXPECT_TRUE(missing);

  // The screenshot was drawn offscreen.
  std::string png;
  ASSERT_TRUE(readTextFile(dir.file("shot.png"), png));
  EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace tb::test
