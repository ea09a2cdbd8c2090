/*
 * Checks where UI elements end up, from the plain rectangle arithmetic to whole canvases in a
 * window. The first test calls layoutRect() directly with numbers. The others build objects from
 * JSON, let the UI module fill a list of nodes for a given screen area and look up elements in
 * that list by path. Reference rectangles count y upwards from the bottom left, while the nodes'
 * pixel rectangles count it downwards from the top, so expected values change direction between
 * the two.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/RenderModule.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

TEST(RectLayout, AnchorsPivotSizeAndPosition) {
  const UiRect parent{0, 0, 1000, 2000};
  struct Case {
    const char* what;
    Vec2 amin, amax, pivot, size, pos, scale;
    UiRect expected;
  };
  // In "moved" the anchor point is the parent's middle (500, 1000); adding (10, -20) gives (510,
  // 980), and half the size to each side gives 460..560 by 955..1005. With anchors apart, size is
  // added to the span between them: "stretched with margins" is 1000 - 100 = 900 wide and 2000 -
  // 200 = 1800 high. "top strip" mixes both: it stretches in x, and in y hangs from 2000 - 10 =
  // 1990.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {1, 1}, {450, 975, 550, 1025}},
      {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {1, 1}, {460, 955, 560, 1005}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {40, 40}, {1, 1}, {40, 40, 240, 140}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {0, 0}, {1, 1}, {800, 1900, 1000, 2000}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -200}, {0, 0}, {1, 1}, {50, 100, 950, 1900}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, -10}, {1, 1}, {0, 1890, 1000, 1990}},
      {"scaled about the pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 100},
       {0, 0},
       {2, 2},
       {500, 1000, 700, 1200}},
  };
  for (const Case& c : cases) {
    UiRect r = layoutRect(parent, c.amin, c.amax, c.pivot, c.size, c.pos, {1, 1}, c.scale);
    EXPECT_FLOAT_EQ(r.x0, c.expected.x0) << c.what;
    EXPECT_FLOAT_EQ(r.y0, c.expected.y0) << c.what;
    EXPECT_FLOAT_EQ(r.x1, c.expected.x1) << c.what;
    EXPECT_FLOAT_EQ(r.y1, c.expected.y1) << c.what;
  }
}

// A world over the source tree's own data, with its UI module and one node list that the tests lay
// out into again and again.
class UiLayoutTest : public ::testing::Test {
 protected:
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  UiModule& ui = w.module<UiModule>();
  std::vector<UiNode> nodes;

  // Finds the entry of a path in the latest layout by object handle. The reference points into
  // `nodes`, so it has to be fetched again after another layout into that list.
  const UiNode& node(const std::string& path) {
    GameObject* o = w.findByPath(path);
    for (const UiNode& n : nodes)
      if (o && n.object == o->handle()) return n;
    ADD_FAILURE() << "no node " << path;
    return nodes.front();
  }
};

TEST_F(UiLayoutTest, ACanvasScalesTheReferenceIntoTheLetterbox) {
  tw.build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Box", "position": [40, 40], "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]}]}]})");
  ui.layout(w, letterbox(1000, 960, 1080, 1920), nodes);  // bars of 230 px left and right
  const UiNode& box = node("C/Box");
  // 960 / 1920 gives 0.5 pixel per reference pixel, so the canvas is 540 wide and (1000 - 540) / 2
  // = 230 remain on each side. The offset of 40 becomes 20. In y the box's bottom edge lies 20
  // above the window's, at 940, and its top 50 higher, at 890.
  EXPECT_FLOAT_EQ(box.rect.x, 230 + 20);
  EXPECT_FLOAT_EQ(box.rect.y, 960 - 20 - 50);
  EXPECT_FLOAT_EQ(box.rect.w, 100);
  EXPECT_FLOAT_EQ(box.rect.h, 50);
}

TEST_F(UiLayoutTest, AGridPlacesActiveChildrenAndAScrollViewMovesItsContent) {
  // The grid spans the 600 of the view's width, just enough for three columns of 200. It starts
  // with no height of its own; fitHeight has to supply it from the number of rows.
  tw.build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [600, 400]},
         {"type": "ScrollView", "content": "C/View/Grid", "verticalNormalizedPosition": 1}],
       "children": [{"name": "Grid", "components": [
         {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
         {"type": "GridLayout", "cellSize": [200, 200], "columns": 3, "fitHeight": true}],
         "children": [{"name": "A"}, {"name": "Off", "active": false}, {"name": "B"}, {"name": "C"}, {"name": "D"}]}]}]})");
  const PixelRect full{0, 0, 1080, 1920};
  ui.layout(w, full, nodes);
  EXPECT_FLOAT_EQ(node("C/View/Grid/A").rect.x, 0);
  EXPECT_FLOAT_EQ(node("C/View/Grid/B").rect.x, 200);  // the switched-off child takes no cell
  // A, B and C fill the first row, so D opens the second one at x 0, y 200. Were "Off" counted, D
  // would be the fifth cell and stand at x 200.
  EXPECT_FLOAT_EQ(node("C/View/Grid/D").rect.x, 0);
  EXPECT_FLOAT_EQ(node("C/View/Grid/D").rect.y, 200);
  EXPECT_FLOAT_EQ(node("C/View/Grid").rect.h, 400);    // two rows
  EXPECT_FLOAT_EQ(node("C/View/Grid/D").clip.h, 400);  // clipped to the view

  // Seven active children now need three rows, which makes the content higher than the view and
  // gives the scroll position something to move.
  tw.build(R"({"name": "E"})", w.findByPath("C/View/Grid"));
  tw.build(R"({"name": "F"})", w.findByPath("C/View/Grid"));
  tw.build(R"({"name": "G"})", w.findByPath("C/View/Grid"));
  ui.layout(w, full, nodes);  // three rows: 600 high in a 400 view
  EXPECT_FLOAT_EQ(node("C/View/Grid").rect.y, 0);
  // 1 shows the top of the content and 0 its bottom. The content is 600 - 400 = 200 higher than
  // the view, so at 0 it is shifted up by that whole amount.
  w.findByPath("C/View")->getComponent<ScrollView>()->verticalNormalizedPosition = 0;
  ui.layout(w, full, nodes);
  EXPECT_FLOAT_EQ(node("C/View/Grid").rect.y, -200);  // scrolled to the bottom
}

TEST_F(UiLayoutTest, ForThePointerItLeavesOutWhatLetsThePointerThroughAndStillFitsGridsThere) {
  // A shown button, and a hidden panel with a button and a grid that fits its rows.
  tw.build(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Panel", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "PanelGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}],
       "children": [
         {"name": "Inner", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
            {"type": "Button"}]},
         {"name": "Box", "children": [{"name": "Grid", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
            {"type": "GridLayout", "cellSize": [200, 200], "columns": 3, "fitHeight": true}],
            "children": [{"name": "A"}]}]}]}]})");
  const PixelRect full{0, 0, 1080, 1920};
  std::vector<UiNode> pointer;
  ui.layout(w, full, nodes);
  // The same world is laid out in full and then for the pointer alone, which the last argument
  // asks for, so that the two lists can be compared.
  ui.layout(w, full, pointer, true);
  for (const UiNode& n : nodes) {
    auto same = std::find_if(pointer.begin(), pointer.end(), [&](const UiNode& p) { return p.object == n.object; });
    // An element that catches the pointer must be in the pointer's list, and at the same place.
    // For the rest no demand is made here.
    if (!n.catches) continue;
    ASSERT_NE(same, pointer.end()) << w.object(n.object)->path();
    EXPECT_EQ(same->rect.x, n.rect.x);
    EXPECT_EQ(same->rect.y, n.rect.y);
  }
  // Both lie under the panel that lets the pointer through, so their own components make no
  // difference: neither may be listed.
  for (const char* left : {"C/Panel/Inner", "C/Panel/Box/Grid/A"})
    EXPECT_TRUE(std::none_of(pointer.begin(), pointer.end(), [&](const UiNode& p) {
      return p.object == w.findByPath(left)->handle();
    })) << left;

  // Four more cells: the pointer's layout fits the hidden grid as the full one does.
  auto* grid = w.findByPath("C/Panel/Box/Grid")->getComponent<RectTransform>();
  for (const char* name : {R"({"name": "B"})", R"({"name": "C"})", R"({"name": "D"})", R"({"name": "E"})"})
    tw.build(name, &grid->gameObject());
  ui.layout(w, full, pointer, true);
  // Five cells in three columns take two rows of 200. The fitted height is written back into
  // sizeDelta, so it is read from the component and needs no node for the grid.
  EXPECT_FLOAT_EQ(grid->sizeDelta.y, 400);
  // Switching off the last two children leaves three active cells, a single row. The fit must
  // shrink as well as grow.
  grid->gameObject().child(4)->setActive(false);
  grid->gameObject().child(3)->setActive(false);
  ui.layout(w, full, pointer, true);
  EXPECT_FLOAT_EQ(grid->sizeDelta.y, 200);
}

// The scene asks for 3 and the slider holds 1, so data from a scene is held to the range 0 to 1
// just as a call of setValue() is.
TEST_F(UiLayoutTest, TheSliderHoldsItsValueInRangeAndFillsToIt) {
  GameObject& s = tw.build(
      R"({"name": "S", "components": [{"type": "Canvas"}, {"type": "Slider", "value": 3, "fillRect": "S/Fill"}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}]})");
  auto* slider = s.getComponent<Slider>();
  auto* fill = s.child(0)->getComponent<RectTransform>();
  EXPECT_FLOAT_EQ(slider->value(), 1);  // from scene data
  // NaN is a case of its own because it compares false with both ends of the range, so a pair of
  // plain comparisons would let it through. It has to end up as 0.
  const float cases[][2] = {{0.25f, 0.25f}, {1.5f, 1}, {-1, 0}, {1, 1}, {std::nanf(""), 0}};
  for (auto [in, out] : cases) {
    slider->setValue(in);
    EXPECT_FLOAT_EQ(slider->value(), out) << in;
    // The fill shows the value through its right anchor: at 0.25 it stretches over the left
    // quarter of the slider. No layout runs in this loop, so setValue() itself must move the
    // anchor.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, out) << in;
  }
}

TEST_F(UiLayoutTest, AWorldSpaceCanvasFollowsItsObjectThroughTheMainCamera) {
  w.module<RenderModule>();
  tw.build(R"({"name": "Cam", "tag": "MainCamera", "position": [1, 2],
      "components": [{"type": "Camera", "size": 9.6}]})");
  GameObject& label = tw.build(R"({"name": "L", "position": [3, 5], "children": [
      {"name": "C", "components": [{"type": "Canvas", "worldSpace": true, "referenceResolution": [200, 100]}],
       "children": [{"name": "T", "components": [{"type": "Text", "text": "+1"}]}]}]})");
  // The camera's size is half the height it shows: 960 pixels over 2 * 9.6 = 19.2 units make the
  // 50 pixels per unit.
  const PixelRect screen = letterbox(540, 960, 1080, 1920);  // 50 pixels per world unit
  ui.layout(w, screen, nodes);
  // (3, 5) is 2 units right of and 3 above the camera: (270 + 100, 480 - 150), a 100 x 50 pixel box.
  const UiNode& t = node("L/C/T");
  // T has no RectTransform and takes the whole canvas, whose 200 x 100 reference pixels come out
  // at half a pixel each. Half of that box is subtracted to get from its centre to its top-left
  // corner.
  EXPECT_FLOAT_EQ(t.rect.x, 370 - 50);
  EXPECT_FLOAT_EQ(t.rect.y, 330 - 25);
  EXPECT_FLOAT_EQ(t.rect.w, 100);
  EXPECT_FLOAT_EQ(t.rect.h, 50);
  // The canvas sits on a child of the label, so moving the label alone has to carry it along.
  label.transform().setPosition({1, 2, 0});  // moved onto the camera: centred on the screen
  ui.layout(w, screen, nodes);
  EXPECT_FLOAT_EQ(node("L/C/T").rect.x, 270 - 50);
  EXPECT_FLOAT_EQ(node("L/C/T").rect.y, 480 - 25);
}

}  // namespace
}  // namespace tb::test
