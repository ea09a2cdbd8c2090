/*
 * Plays a pointer against a small canvas and checks which buttons are clicked, selected or
 * blocked. A test sets the pointer fields of the world's input and runs a frame, in which the UI
 * module acts on them. The buttons' bindings call Tally.Add with a number of their own, so the
 * shared list Tally::hits tells which buttons fired and in what order. That list outlives a world
 * and is cleared before each test.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/Tally.h"

namespace tb::test {
namespace {

// A canvas over the whole 540 x 960 screen (half the reference size): button
// A covers window pixels 220..320 x 430..530, B lies to its right, a disabled
// button to its left, and a hidden panel group holds one more button.
const char* kCanvas = R"({"name": "C", "components": [{"type": "Canvas"}, {"type": "Tally"}], "children": [
  {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 1}]}]},
  {"name": "B", "position": [300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 2}]}]},
  {"name": "Off", "position": [-300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
     {"type": "Button", "interactable": false, "onClick": [{"target": "C", "call": "Tally.Add", "arg": 3}]}]},
  {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     {"type": "PanelGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}],
   "children": [{"name": "Inner", "position": [0, 400], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
     {"type": "Image"}, {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 4}]}]}]}]})";

// Window points with y downwards, at half a pixel per reference pixel. B lies 300 / 2 = 150 right
// of A's centre, Off as far to the left, and Inner 400 / 2 = 200 above. kEmpty is below all four
// buttons.
const Vec2 kA{270, 480}, kB{420, 480}, kOff{120, 480}, kInner{270, 280}, kEmpty{270, 900};

class Pointer : public ::testing::Test {
 protected:
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  GameObject* canvas = nullptr;

  void SetUp() override {
    Tally::hits.clear();
    // The UI module is asked for before the canvas is built, and so before the first frame that
    // has to handle a pointer.
    w.module<UiModule>();
    canvas = &tw.build(kCanvas);
  }
  // Sets the state of a fresh press and runs one frame with it. pointerHeld stays set until
  // release() clears it, so a press on its own leaves the pointer down.
  void press(Vec2 p) {
    Input& in = w.input();
    in.pointerDown = in.pointerHeld = true;
    in.pointerPosition = p;
    tw.frames(1);
  }
  // The position changes together with the release, so a drag from one place to another needs no
  // frame for the movement between them.
  void release(Vec2 p) {
    Input& in = w.input();
    in.pointerUp = true;
    in.pointerHeld = false;
    in.pointerPosition = p;
    tw.frames(1);
  }
  void tap(Vec2 p) {
    press(p);
    release(p);
  }
  Handle object(const char* path) { return w.findByPath(path)->handle(); }
};

TEST_F(Pointer, AClickIsAReleaseOverThePressedButton) {
  struct Case {
    const char* what;
    Vec2 down, up;
    std::vector<int> hits;
  };
  // The cases share one world, each starting with the pointer up. A hit needs both halves on the
  // same enabled button: ending on another button clicks neither of the two.
  const Case cases[] = {
      {"down and up on A", kA, kA, {1}},
      {"down on A, up on B", kA, kB, {}},
      {"down on empty space, up on A", kEmpty, kA, {}},
      {"down on A, up beside it", kA, kEmpty, {}},
      {"down and up on a disabled button", kOff, kOff, {}},
  };
  for (const Case& c : cases) {
    Tally::hits.clear();
    press(c.down);
    EXPECT_TRUE(Tally::hits.empty()) << c.what << ": nothing on the way down";
    release(c.up);
    EXPECT_EQ(Tally::hits, c.hits) << c.what;
  }
}

TEST_F(Pointer, APressSelectsTheButtonOrClearsTheSelection) {
  press(kA);
  EXPECT_EQ(w.input().selected, object("C/A"));
  EXPECT_TRUE(w.input().pointerOverUi());
  release(kA);
  EXPECT_EQ(w.input().selected, object("C/A")) << "the selection outlasts the release";
  // The answer goes with the selection and not with the pointer's place: it still holds after the
  // release over A, and further down it is false over the disabled button, although that button
  // has an image there.
  EXPECT_TRUE(w.input().pointerOverUi());
  tap(kEmpty);
  EXPECT_FALSE(w.input().pointerOverUi());
  tap(kB);
  EXPECT_EQ(w.input().selected, object("C/B"));
  EXPECT_TRUE(w.input().pointerOverUi());
  tap(kOff);
  EXPECT_FALSE(w.input().pointerOverUi()) << "a disabled button is not selected";
}

TEST_F(Pointer, TheTopmostElementTakesThePointer) {
  // A later sibling over A, and a canvas of a higher order built before both.
  tw.build(R"({"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 1}, {"type": "Tally"}], "children": [
      {"name": "Over", "position": [300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": "Top", "call": "Tally.Add", "arg": 6}]}]}]})");
  // This binding names no target, so it calls the Tally on the button's own object, which is why
  // "Later" carries one.
  tw.build(R"({"name": "Later", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
         {"type": "Tally"}, {"type": "Button", "onClick": [{"call": "Tally.Add", "arg": 5}]}]})",
           canvas);
  tap(kA);
  tap(kB);
  // "Later" is the last child of C and so lies above A. "Over" has the same offset as B, but its
  // canvas has a higher order than C.
  EXPECT_EQ(Tally::hits, (std::vector<int>{5, 6}));
  // With the order below that of C, the same tap reaches B and adds its 2. The order is read anew,
  // not fixed when the canvas is built.
  w.findByPath("Top")->getComponent<Canvas>()->sortingOrder = -1;
  tap(kB);
  EXPECT_EQ(Tally::hits, (std::vector<int>{5, 6, 2}));
}

TEST_F(Pointer, AShownPanelGroupBlocksWhatLiesUnderItAndAHiddenOneCatchesNothing) {
  auto* panel = w.findByPath("C/Panel")->getComponent<PanelGroup>();
  tap(kInner);  // hidden: its button gets nothing
  tap(kA);      // and it does not cover A
  EXPECT_EQ(Tally::hits, (std::vector<int>{1}));
  panel->Show();
  // The panel stretches over the whole canvas and comes after A, so once shown it takes this tap.
  // Its own button lies inside it and still gets the next one.
  tap(kA);  // covered by the blocking panel
  tap(kInner);
  EXPECT_EQ(Tally::hits, (std::vector<int>{1, 4}));
  panel->alpha = 1;
  // Blocking stays as Show() left it. The panel's button no longer reacts, yet the tap does not
  // fall through to A either, so the list stays as it was.
  panel->interactable = false;  // shown, blocking, but not interactive
  tap(kInner);
  tap(kA);
  EXPECT_EQ(Tally::hits, (std::vector<int>{1, 4}));
}

TEST_F(Pointer, HitsFollowTheLetterbox) {
  w.screen().width = 1000;  // bars of 230 px left and right
  // At width 1000 the canvas starts at x 230, so A now covers 450..550 and the disabled button
  // 300..400. The old point at x 270 lies left of both.
  tap(kA);
  EXPECT_TRUE(Tally::hits.empty()) << "A moved with the letterbox";
  tap({kA.x + 230, kA.y});
  tap({100, 480});  // in the bar
  EXPECT_EQ(Tally::hits, (std::vector<int>{1}));
}

TEST_F(Pointer, ListenersAddedInCodeRunAfterTheBindings) {
  auto* b = w.findByPath("C/A")->getComponent<Button>();
  b->addListener([] { Tally::hits.push_back(10); });
  tap(kA);
  EXPECT_EQ(Tally::hits, (std::vector<int>{1, 10}));
  // The switch stops the listener added in code along with the binding: neither 1 nor 10 is added
  // again.
  b->interactable = false;
  tap(kA);
  EXPECT_EQ(Tally::hits, (std::vector<int>{1, 10}));
}

TEST_F(Pointer, AScriptClicksAButtonByPath) {
  Log::clear();
  // One frame takes all three paths, and a refused one does not stop those after it. B is clicked,
  // Inner sits in a hidden panel group, and the last path belongs to nothing in this UI.
  w.input().scriptClicks = {"C/B", "C/Panel/Inner", "Overlay/Close"};
  internals(w).frame(1.0f / 60);
  EXPECT_EQ(Tally::hits, (std::vector<int>{2}));
  bool refused = false, leftOver = false;
  for (const auto& e : Log::entries()) {
    refused = refused || e.message == "click C/Panel/Inner: the panel group 'C/Panel' lets the pointer through";
    // The refusal above is compared whole, while here a part of the message is enough, whatever
    // stands around it.
    leftOver = leftOver || e.message.find("no button at 'Overlay/Close'") != std::string::npos;
  }
  EXPECT_TRUE(refused) << "a hidden button refuses the click";
  EXPECT_TRUE(leftOver) << "a path the UI does not own is left for others";
}

TEST_F(Pointer, ADebugGuiButtonCallsItsBinding) {
  tw.build(R"({"name": "Dbg", "components": [{"type": "Tally"}, {"type": "DebugGuiButton", "rect": [10, 10, 100, 40],
      "label": "Go", "onClick": [{"call": "Tally.Add", "arg": 7}]}]})");
  // The debug button has to be listed by a frame before it can be counted or tapped. Its rectangle
  // covers 10..110 by 10..50, so (50, 30) is inside it and well away from the canvas's buttons.
  tw.frames(1);
  ASSERT_EQ(w.debugGui().buttons().size(), 1u);
  tap({50, 30});
  EXPECT_EQ(Tally::hits, (std::vector<int>{7}));
}

}  // namespace
}  // namespace tb::test
