// The dump's view of the screen: its orientation and window size, and each UI
// element's rectangle in window pixels, where a tap at its centre lands.

#include <gtest/gtest.h>

#include "engine/io/StateDump.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/Tally.h"

namespace tb::test {
namespace {

// A button of 200 x 200 reference pixels at the canvas's centre, one of
// 200 x 100 centred on (100, 50) from the bottom-left corner, and a
// switched-off element.
const char* kCanvas = R"({"name": "C", "components": [{"type": "Canvas"}, {"type": "Tally"}], "children": [
  {"name": "Mid", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 1}]}]},
  {"name": "Corner", "position": [100, 50], "components": [{"type": "RectTransform", "anchorMin": [0, 0],
     "anchorMax": [0, 0], "sizeDelta": [200, 100]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 2}]}]},
  {"name": "Gone", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

const Value* entry(const Value& dump, const std::string& path) {
  for (const Value& o : dump.find("objects")->asArray())
    if (o.find("path")->asString() == path) return &o;
  return nullptr;
}

std::vector<double> numbers(const Value* v) {
  std::vector<double> out;
  if (v)
    for (const Value& n : v->asArray()) out.push_back(n.asDouble());
  return out;
}

TEST(ScreenRect, IsWhereATapAtItsCentreLandsWhateverTheWindow) {
  struct Case {
    Screen screen;
    const char* orientation;
    std::vector<double> mid, corner;  // x, y, w, h in window pixels
  };
  const Case cases[] = {
      // Half the reference size: 0.5 px per reference pixel, no bars.
      {{540, 960, Orientation::Portrait}, "portrait", {220, 430, 100, 100}, {0, 910, 100, 50}},
      // Bars of 230 px left and right.
      {{1000, 960, Orientation::Portrait}, "portrait", {450, 430, 100, 100}, {230, 910, 100, 50}},
      // The whole window; the canvas's 1920 reference pixels of height fit
      // it at 0.28125 px each, its centre at the window's.
      {{960, 540, Orientation::LandscapeLeft},
       "landscape-left",
       {451.88, 241.88, 56.25, 56.25},
       {0, 511.88, 56.25, 28.13}},
  };
  for (const Case& c : cases) {
    TestWorld tw{TB_SOURCE_ROOT};
    World& w = tw.world();
    w.module<UiModule>();
    tw.build(kCanvas);
    w.screen() = c.screen;
    const std::string what = std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height);
    tw.frames(1);
    const Value dump = dumpState(w);
    EXPECT_EQ(dump.find("orientation")->asString(), c.orientation) << what;
    EXPECT_EQ(numbers(dump.find("window")), (std::vector<double>{double(c.screen.width), double(c.screen.height)}))
        << what;
    EXPECT_EQ(numbers(entry(dump, "C/Mid")->find("screenRect")), c.mid) << what;
    EXPECT_EQ(numbers(entry(dump, "C/Corner")->find("screenRect")), c.corner) << what;
    EXPECT_EQ(entry(dump, "C/Gone")->find("screenRect"), nullptr) << what << ": an inactive element is not laid out";

    Tally::hits.clear();
    for (const char* path : {"C/Mid", "C/Corner"}) {
      const std::vector<double> r = numbers(entry(dump, path)->find("screenRect"));
      const Vec2 centre(float(r[0] + r[2] / 2), float(r[1] + r[3] / 2));
      w.input().pointerDown = w.input().pointerHeld = true;
      w.input().pointerPosition = centre;
      tw.frames(1);
      w.input().pointerUp = true;
      w.input().pointerHeld = false;
      tw.frames(1);
    }
    EXPECT_EQ(Tally::hits, (std::vector<int>{1, 2})) << what;
  }
}

}  // namespace
}  // namespace tb::test
