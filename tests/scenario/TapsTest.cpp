// A game as the harness sees it: a first run's dump says where a button is, a
// second run taps it there, then opens a full-screen ad and sees a click of
// the same button stopped and logged while the ad is up. The app runs in this
// process, on a fixture scene whose game components are defined here.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "app/App.h"
#include "engine/ads/MobileAds.h"
#include "engine/base/Log.h"
#include "engine/core/Refs.h"
#include "engine/core/TypeInfo.h"
#include "engine/io/Json.h"
#include "tests/support/TestWorld.h"

namespace tb::test {

// Counts the clicks bound to it; the count is in the dump.
class ClickCounter : public Component {
 public:
  int clicks = 0;
  void Add() { ++clicks; }
};

// Loads an interstitial and shows it once it has loaded, as a game's
// "watch an ad" button would.
class InterstitialButton : public Component {
 public:
  void Show() {
    Ref<InterstitialButton> self(this);
    ads::InterstitialAd::load("scenario-interstitial", ads::AdRequest(),
                              [self](ads::InterstitialAd ad, std::optional<ads::AdError>) {
                                if (!self || !ad) return;
                                self->held_ = ad;  // the service keeps no ad alive before it opens
                                ad.show();
                              });
  }

 private:
  ads::InterstitialAd held_;
};

}  // namespace tb::test

using tb::test::ClickCounter;
using tb::test::InterstitialButton;
TB_COMPONENT(ClickCounter) { r.field("clicks", &ClickCounter::clicks).op("Add", &ClickCounter::Add); }
TB_COMPONENT(InterstitialButton) { r.op("Show", &InterstitialButton::Show); }

namespace tb::test {
namespace {

// Runs the app headless on the fixture scene with a script; returns its exit status.
int run(const TempDir& dir, const std::string& script, double seconds) {
  Log::setEcho(false);
  Log::clear();
  TypeRegistry::instance().resetClassWide();
  writeTextFile(dir.file("script.txt"), script);
  Options o;
  o.headless = true;
  o.root = TB_FIXTURES "/harness";
  o.dataDir = dir.path();
  o.scriptFile = dir.file("script.txt");
  o.seconds = seconds;
  App app(o);
  const int status = app.init();
  return status == App::exitOk ? app.run() : status;
}

std::string lines(std::initializer_list<std::string> list) {
  std::string out;
  for (const std::string& l : list) out += l + "\n";
  return out;
}

Value readDump(const std::string& file) {
  std::string text, error;
  Value v;
  EXPECT_TRUE(readTextFile(file, text)) << file;
  EXPECT_TRUE(parseJson(text, v, error)) << error;
  return v;
}

const Value* entry(const Value& dump, const std::string& path) {
  for (const Value& o : dump.find("objects")->asArray())
    if (o.find("path")->asString() == path) return &o;
  ADD_FAILURE() << "no " << path << " in the dump";
  return nullptr;
}

std::int64_t clicks(const Value& dump) {
  for (const Value& c : entry(dump, "Game")->find("components")->asArray())
    if (c.find("type")->asString() == "ClickCounter") return c.find("fields")->find("clicks")->asInt();
  return -1;
}

bool logged(const Value& dump, const std::string& level, const std::string& message) {
  for (const Value& e : dump.find("log")->asArray())
    if (e.find("level")->asString() == level && e.find("message")->asString() == message) return true;
  return false;
}

TEST(Taps, AButtonIsTappedWhereTheDumpSaysItIsAndAnOpenAdStopsItsClick) {
  TempDir dir;
  ASSERT_EQ(run(dir, "0.1 dump " + dir.file("first.json") + "\n0.2 quit\n", 1), 0);
  const Value first = readDump(dir.file("first.json"));
  EXPECT_EQ(first.find("orientation")->asString(), "portrait");
  const Value* rect = entry(first, "Canvas/Play Button")->find("screenRect");
  ASSERT_NE(rect, nullptr);
  const auto& r = rect->asArray();
  const std::string centre = std::to_string(std::lround(r[0].asDouble() + r[2].asDouble() / 2)) + " " +
                             std::to_string(std::lround(r[1].asDouble() + r[3].asDouble() / 2));
  EXPECT_EQ(centre, "270 330") << "300 x 120 reference pixels, 300 above the centre, at half scale";

  const std::string script = lines({
      "0.2 tap " + centre,
      "0.4 click Canvas/Ad               # an interstitial, shown once it has loaded",
      "1.4 click \"Canvas/Play Button\"    # the ad is up: stopped",
      "1.5 tap " + centre + "               # the ad takes the pointer too",
      "1.7 dump " + dir.file("open.json"),
      "1.8 click Ads/Close",
      "2.0 click \"Canvas/Play Button\"",
      "2.2 dump " + dir.file("closed.json"),
  });
  ASSERT_EQ(run(dir, script, 2.3), 0);
  const Value open = readDump(dir.file("open.json"));
  EXPECT_EQ(clicks(open), 1) << "the tap at the dumped centre clicked; nothing did while the ad was up";
  bool shown = false;
  for (const Value& a : open.find("ads")->asArray())
    shown = shown || (a.find("op")->asString() == "show" && a.find("kind")->asString() == "interstitial");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(logged(open, "error", "click Canvas/Play Button: blocked by the full-screen ad"));

  const Value closed = readDump(dir.file("closed.json"));
  EXPECT_EQ(clicks(closed), 2) << "once the ad has closed, the button takes clicks again";
}

}  // namespace
}  // namespace tb::test
