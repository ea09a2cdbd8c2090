/*
 * Checks the device side of the services: opening URLs, toasts, vibration, reachability, sharing a
 * screenshot, and refusing bad settings files. Most tests configure the services module of a
 * TestWorld, call the function a game would call, and read the effect from the overlays, the log
 * or the dump. The settings tests run the whole app instead, since what they check is its exit
 * status and output.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/io/Json.h"
#include "engine/io/StateDump.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/ScreenshotShare.h"
#include "engine/services/ServicesModule.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Looks for part of a message in the whole log. Entries stay until Log::clear, so a test that
// needs a fresh one has to clear first.
bool logged(const std::string& part) {
  for (const auto& e : Log::entries())
    if (e.message.find(part) != std::string::npos) return true;
  return false;
}

// The refused rows cover other schemes, a missing host, a space or newline in the address, an
// empty string and a leading dash.
TEST(UrlOpener, OpensOnlyWebAddressesAndRecordsThem) {
  TestWorld tw;
  tw.world().module<ServicesModule>().configure({});
  for (const char* bad : {"ftp://example.com/", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "http://",
                          "https:///path", "https://exa mple.com", "https://x.com/\n--help", "", "-x"}) {
    // Without this, the refusal logged for one row would satisfy the check for the next.
    Log::clear();
    EXPECT_FALSE(openUrl(bad)) << bad;
    EXPECT_TRUE(logged("open URL: refused")) << bad;
  }
  EXPECT_TRUE(openUrl("https://example.com/privacy"));
  // The scheme is accepted in capitals, and the dump keeps the address exactly as it was given.
  EXPECT_TRUE(openUrl("HTTP://Example.com"));
  Value root = dumpState(tw.world());
  const auto& urls = root.find("urls")->asArray();
  // Refused addresses leave nothing in the dump, so only the two good ones are counted.
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0].asString(), "https://example.com/privacy");
  EXPECT_EQ(urls[1].asString(), "HTTP://Example.com");
}

// Toasts are shown one at a time. The first appears in frame 1 and lasts 2 s, 120 frames; the
// second then takes its place and lasts 3.5 s, 210 frames. The steps of 209 and 1 pin its end to
// the exact frame.
TEST(Toast, NeedsTheActivityAndShowsOnTheUiThreadForItsDuration) {
  using namespace tb::android;
  TestWorld tw;
  auto& services = tw.world().module<ServicesModule>();
  services.configure({});
  EXPECT_FALSE(currentActivity().has_value());  // a bare test has no activity

  ServicesModule::Config config;
  config.activity = true;
  services.configure(config);
  auto activity = currentActivity();
  ASSERT_TRUE(activity.has_value());
  auto toast = [&](const char* text, int duration) {
    // The captures are by value because the lambda runs in a later frame, when the parameters of
    // toast are gone.
    activity->runOnUiThread([a = *activity, text, duration] { Toast::makeText(a, text, duration).show(); });
  };
  toast("first", Toast::LENGTH_SHORT);
  toast("second", Toast::LENGTH_LONG);
  auto& shown = tw.world().overlays().toasts;
  EXPECT_TRUE(shown.empty());  // queued for the main thread's next frame
  tw.frames(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "first");
  tw.frames(120);  // 2 s after it appeared
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "second");
  tw.frames(209);
  EXPECT_EQ(shown.size(), 1u);
  tw.frames(1);  // 3.5 s after the second began
  EXPECT_TRUE(shown.empty());
  Value root = dumpState(tw.world());
  const auto& toasts = root.find("toasts")->asArray();
  // The dump is a record of what was shown, so both toasts are in it although the overlay is empty
  // by now.
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].asString(), "first");
}

TEST(Vibration, IsCountedAndLoggedWithoutAController) {
  TestWorld tw;
  tw.world().module<ServicesModule>().configure({});
  vibrate();
  vibrate();
  EXPECT_EQ(dumpState(tw.world()).find("vibrations")->asInt(), 2);
  EXPECT_TRUE(logged("vibrate"));
}

TEST(Reachability, FollowsTheSettingAndDefaultsToLocalWhenHeadless) {
  TestWorld tw;
  auto& services = tw.world().module<ServicesModule>();
  services.configure({});
  EXPECT_EQ(internetReachability(), Reachability::ViaLocalNetwork);
  // The Auto row is compared with what machineReachability reports at this moment, so it holds
  // whether or not the machine running the test is online.
  const std::pair<ReachabilitySetting, Reachability> rows[] = {
      {ReachabilitySetting::None, Reachability::NotReachable},
      {ReachabilitySetting::Mobile, Reachability::ViaMobileData},
      {ReachabilitySetting::Local, Reachability::ViaLocalNetwork},
      {ReachabilitySetting::Auto, machineReachability()},
  };
  for (auto [setting, expected] : rows) {
    DeviceSettings d;
    d.reachability = setting;
    services.setDevice(d);
    EXPECT_EQ(internetReachability(), expected);
  }
}

TEST(ScreenshotShare, WritesUnderTheDataDirAndOffersAShareButton) {
  TempDir dir;
  TestWorld tw;
  ServicesModule::Config config;
  config.dataDir = dir.path();
  tw.world().module<ServicesModule>().configure(config);
  std::string written;
  // Stands in for the real capture: it notes the path it was asked for and writes a small file
  // there, so nothing has to be drawn.
  internals(tw.world()).setScreenCapture([&](const std::string& file) {
    written = file;
    return writeTextFile(file, "png");
  });
  auto* share = tw.world().createObject("Share").addComponent<ScreenshotShare>();
  // Opening the share screen before a screenshot has been taken must show nothing.
  share->OpenShareButton();  // nothing to share yet
  tw.frames(1);
  EXPECT_TRUE(tw.world().overlays().screens.empty());
  share->TakeScreenshot();
  ASSERT_FALSE(written.empty());
  // Only the folder is compared; the file name is left to the component.
  EXPECT_EQ(std::filesystem::path(written).parent_path(), std::filesystem::path(dir.path()) / "screenshots");
  EXPECT_TRUE(std::filesystem::exists(written));
  share->OpenShareButton();
  tw.frames(1);
  ASSERT_EQ(tw.world().overlays().screens.size(), 1u);
  EXPECT_EQ(tw.world().overlays().screens[0].buttons.at(0).path, "Share/Open");
  // A tap beside the buttons stays the game's.
  tw.world().input().pointerDown = true;
  tw.world().input().pointerPosition = {400, 100};
  internals(tw.world()).frame(1.0f / 60);
  // Choosing the button closes the screen and logs the path of the shared file, which the last two
  // checks look for.
  tw.world().input().scriptClicks.push_back("Share/Open");
  tw.frames(1);
  EXPECT_TRUE(tw.world().overlays().screens.empty());
  EXPECT_TRUE(logged("share: " + written));
}

struct BadSettings {
  const char* name;
  // The content of the settings file, written out as it stands for each run.
  const char* json;
  const char* expected;
  friend void PrintTo(const BadSettings& b, std::ostream* os) { *os << b.name; }
};

class SettingsRefused : public ::testing::TestWithParam<BadSettings> {};

// The output must give the file's path, then the block and key, so a user can find the mistake.
// The expected text is matched as a part of the output, so a row may hold just the start of a
// longer message.
TEST_P(SettingsRefused, NamingTheFileAndKeyWithStatusTwo) {
  TempDir dir;
  const std::string file = dir.file("settings.json");
  writeTextFile(file, GetParam().json);
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--settings", file});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(file + ": " + GetParam().expected), std::string::npos) << r.output;
}

// Keys are case-sensitive: "fillrate" is unknown where "fillRate" is a field. The other rows give
// a known key or block a value of the wrong type, outside its range or not among its choices.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRefused,
    ::testing::Values(
        BadSettings{"ads_unknown_key", R"({"ads": {"fillrate": 1}})", "ads: unknown field 'fillrate'"},
        BadSettings{"ads_wrong_type", R"({"ads": {"fillRate": "high"}})", "ads.fillRate: expected a number"},
        BadSettings{"web_wrong_type", R"({"web": {"timeout": true}})", "web.timeout: expected a number"},
        BadSettings{"links_wrong_type", R"({"links": {"launch": 1}})", "links.launch: expected true or false"},
        BadSettings{"device_bad_reachability", R"({"device": {"reachability": "wifi"}})",
                    "device.reachability: expected one of default, auto, none, mobile, local"},
        BadSettings{"block_not_object", R"({"web": 5})", "web: expected an object"},
        BadSettings{"render_no_textures", R"({"render": {"textureCacheMB": 0}})",
                    "render.textureCacheMB: expected a number of megabytes above 0 and at most 4096"},
        BadSettings{"render_wrong_type", R"({"render": {"textureCacheMB": "lots"}})",
                    "render.textureCacheMB: expected a number"}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

// Keeps the example in step with the parser: a key that is renamed or dropped there would be
// refused with status 2, as in the table above.
TEST(Settings, TheExampleFileIsAccepted) {
  RunResult r = runTwinblade({"--headless", "--frames", "1", "--settings", TB_FIXTURES "/../../settings.example.json"});
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
}  // namespace tb::test
