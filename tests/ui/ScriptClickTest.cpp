// A script's "click PATH" is a tap at the element's centre: it selects and
// clicks what such a tap would, and whatever would stop the tap stops it and
// is logged.

#include <gtest/gtest.h>

#include <functional>

#include "engine/ads/MobileAds.h"
#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/services/ServicesModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiModule.h"
#include "tests/support/TestWorld.h"
#include "tests/ui/Tally.h"

namespace tb::test {
namespace {

// A button A with a label that catches the pointer too; a non-interactable
// button; a non-interactable group with a button; a hidden full-canvas panel
// and a switched-off sticker, both drawn above A.
const char* kCanvas = R"({"name": "C", "components": [{"type": "Canvas"}, {"type": "Tally"}], "children": [
  {"name": "A", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
     {"type": "Button", "onClick": [{"target": "C", "call": "Tally.Add", "arg": 1}]}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "Text", "text": "A", "raycastTarget": true}]}]},
  {"name": "Off", "position": [-300, 0], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
     {"type": "Image"}, {"type": "Button", "interactable": false,
     "onClick": [{"target": "C", "call": "Tally.Add", "arg": 2}]}]},
  {"name": "Group", "position": [0, 400], "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
     {"type": "PanelGroup", "interactable": false}],
   "children": [{"name": "In", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "Button",
     "onClick": [{"target": "C", "call": "Tally.Add", "arg": 3}]}]}]},
  {"name": "Cover", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
     "sizeDelta": [0, 0]}, {"type": "PanelGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false}]},
  {"name": "Sticker", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [60, 60]},
     {"type": "Image"}]}]})";

// A fresh world with the services, the UI and the canvas above, plus the steps the tests share.
// Members are initialised in the order they are declared, so the services module is asked for
// before the constructor's body gets to the UI module; swapping them would change which of the two
// sees a click first.
struct Scene {
  TestWorld tw{TB_SOURCE_ROOT};
  World& w = tw.world();
  // Before the UI, as in the app: a full-screen ad sees the clicks first.
  ServicesModule& services = w.module<ServicesModule>();

  Scene() {
    services.configure({});
    w.module<UiModule>();
    tw.build(kCanvas);
    // Cleared last, so that what a test finds in the tally and the log comes from its own steps
    // and not from building the scene.
    Tally::hits.clear();
    Log::clear();
  }
  // The path must name an object in the scene: the result of the lookup is dereferenced without a
  // check.
  GameObject& at(const char* path) { return *w.findByPath(path); }
  // Queues the path and runs the frame that handles it, so the click has been carried out or
  // refused by the time this returns.
  void click(const std::string& path) {
    w.input().scriptClicks.push_back(path);
    tw.frames(1);
  }
  // Brings up a full-screen ad and leaves it showing. `held` is local, so the ad must stay up
  // without the caller's copy. A failed ASSERT leaves this function alone; the test that called it
  // goes on.
  void openInterstitial() {
    ads::InterstitialAd held;
    ads::InterstitialAd::load("i-1", ads::AdRequest(), [&](ads::InterstitialAd ad, auto) { held = ad; });
    // Loading ends in the callback, which comes during some later frame. The loop stops as soon as
    // it does, and after 120 frames, two seconds at the default step, it gives up.
    for (int i = 0; i < 120 && !held; ++i) tw.frames(1);
    ASSERT_TRUE(held);
    held.show();
    for (int i = 0; i < 10 && !services.ads().showingFullScreen(); ++i) tw.frames(1);
    ASSERT_TRUE(services.ads().showingFullScreen());
  }
  // Looks for an entry at error level with exactly this text, so a blocked click that is logged
  // more mildly or worded differently does not count.
  bool logged(const std::string& message) const {
    for (const LogEntry& e : Log::entries())
      if (e.level == LogLevel::Error && e.message == message) return true;
    return false;
  }
};

TEST(ScriptClick, SelectsAndClicksWhatATapAtTheCentreWould) {
  Scene s;
  s.click("C/A");  // the label over its centre is the button's own
  EXPECT_EQ(Tally::hits, (std::vector<int>{1}));
  EXPECT_EQ(s.w.input().selected, s.at("C/A").handle());
  // A click that goes through leaves no entry at all, which is what sets it apart from the refused
  // ones below.
  EXPECT_TRUE(Log::entries().empty());
}

// Each obstacle gets its own message, which names what stands in the way: the ad, a group, an
// image or a state of the button itself. The reason matters as much as the missing hit, since a
// wrong one would send the script's writer to the wrong object.
TEST(ScriptClick, WhatWouldStopATapStopsTheClickAndIsLogged) {
  struct Case {
    const char* what;
    std::function<void(Scene&)> setUp;
    const char* path;
    const char* logged;
  };
  // Cases without a set-up use obstacles that the canvas already holds. The others switch on one
  // thing: "Cover" spans the canvas once shown, and the sticker, 60 x 60 in the middle, hides just
  // the centre of A, which is enough because the click lands there.
  const Case cases[] = {
      {"full-screen ad open", [](Scene& s) { s.openInterstitial(); }, "C/A",
       "click C/A: blocked by the full-screen ad"},
      {"blocking panel group above", [](Scene& s) { s.at("C/Cover").getComponent<PanelGroup>()->Show(); }, "C/A",
       "click C/A: blocked by the panel group 'C/Cover'"},
      {"image above its centre", [](Scene& s) { s.at("C/Sticker").setActive(true); }, "C/A",
       "click C/A: blocked by 'C/Sticker'"},
      {"non-interactable button", nullptr, "C/Off", "click C/Off: the button is not interactable"},
      {"inside a non-interactable group", nullptr, "C/Group/In",
       "click C/Group/In: the panel group 'C/Group' is not interactable"},
      {"inactive element", [](Scene& s) { s.at("C/A").setActive(false); }, "C/A", "click C/A: the element is inactive"},
      {"inactive parent", [](Scene& s) { s.at("C/Group").setActive(false); }, "C/Group/In",
       "click C/Group/In: the element is inactive: 'C/Group' is switched off"},
      {"button switched off", [](Scene& s) { s.at("C/A").getComponent<Button>()->setEnabled(false); }, "C/A",
       "click C/A: the button component is disabled"},
  };
  for (const Case& c : cases) {
    // A new scene for each case, since the set-ups leave their obstacle in place and the selection
    // must start out unset.
    Scene s;
    if (c.setUp) c.setUp(s);
    // A set-up may have run many frames, as opening the ad does, so the tally and the log are
    // emptied again just before the click.
    Tally::hits.clear();
    Log::clear();
    s.click(c.path);
    EXPECT_TRUE(Tally::hits.empty()) << c.what;
    EXPECT_FALSE(s.w.input().selected.isSet()) << c.what << ": a stopped click selects nothing";
    EXPECT_TRUE(s.logged(c.logged)) << c.what;
  }
}

TEST(ScriptClick, TheAdsCloseButtonStillWorksAndTheUiTakesClicksAgainOnceTheAdHasGone) {
  Scene s;
  s.openInterstitial();
  s.click("C/A");
  // This path is no element of the canvas. It goes to the ad, so the check that stops clicks on
  // the UI must not swallow it.
  s.click("Ads/Close");
  EXPECT_FALSE(s.services.ads().showingFullScreen());
  s.tw.frames(1);  // the overlay leaves with the frame that closed the ad
  s.click("C/A");
  // One hit from two clicks on A: the first met the ad and is not made up for once the ad has
  // closed.
  EXPECT_EQ(Tally::hits, (std::vector<int>{1}));
  EXPECT_TRUE(s.logged("click C/A: blocked by the full-screen ad"));
}

TEST(ScriptClick, TheShareButtonsStopOnlyWhatLandsOnThem) {
  Scene s;
  TempDir dir;
  ServicesModule::Config config;
  config.dataDir = dir.path();
  // Replaces the empty configuration from the constructor, so that the services have a data
  // folder, here a temporary one.
  s.services.configure(config);
  // Stands in for the screen capture: it writes a few letters to the file it is given, so a
  // screenshot can be taken without a window.
  internals(s.w).setScreenCapture([](const std::string& file) { return writeTextFile(file, "png"); });
  // A second button high on the left, under the share buttons.
  s.tw.build(R"({"name": "D", "components": [{"type": "Canvas"}, {"type": "Tally"}], "children": [
    {"name": "High", "position": [150, -100], "components": [{"type": "RectTransform", "anchorMin": [0, 1],
       "anchorMax": [0, 1], "sizeDelta": [200, 200]}, {"type": "Image"},
       {"type": "Button", "onClick": [{"target": "D", "call": "Tally.Add", "arg": 4}]}]}]})");
  // The screenshot comes before the share buttons are opened, and the frame after that has to run
  // before their overlay can be counted.
  s.services.share().takeScreenshot(s.w);
  s.services.share().open();
  s.tw.frames(1);
  ASSERT_EQ(s.w.overlays().screens.size(), 1u);
  // Emptied here so that the set-up above adds nothing to what the two clicks leave behind.
  Tally::hits.clear();
  Log::clear();
  s.click("C/A");
  s.click("D/High");
  // A's centre is clear of the share buttons, so its click goes through although their overlay is
  // open. "High" is centred 150 / 2 = 75 pixels from the left and 100 / 2 = 50 from the top, where
  // they lie over it.
  EXPECT_EQ(Tally::hits, (std::vector<int>{1}));
  EXPECT_TRUE(s.logged("click D/High: blocked by the share buttons"));
  // A player's tap on the button beside them clicks it as well.
  Input& in = s.w.input();
  // This is A's centre in a window of 540 x 960. Press and release take a frame each, because a
  // click counts on the release over the button that was pressed.
  in.pointerPosition = {270, 480};
  in.pointerDown = in.pointerHeld = true;
  s.tw.frames(1);
  in.pointerUp = true;
  in.pointerHeld = false;
  s.tw.frames(1);
  // The first 1 comes from the scripted click and the second from the tap, so both routes treat
  // the overlay alike.
  EXPECT_EQ(Tally::hits, (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace tb::test
