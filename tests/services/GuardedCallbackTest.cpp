// Callbacks kept by long-lived services, made by a component that is removed
// before they fire: a guarded callback does nothing (and, under the address
// sanitizer, touches no freed memory); while the component lives it runs.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ads/MobileAds.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/WorldInternals.h"
#include "engine/services/AndroidBridge.h"
#include "engine/services/ServicesModule.h"
#include "engine/services/WebRequest.h"
#include "tests/services/ClockServer.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// Asks the services for something and notes each answer in itself: a call
// that reached it after its removal would write freed memory.
class Requester : public Component {
 public:
  static int answers;
  int own = 0;

  void note() {
    ++own;
    ++answers;
  }
  void askForAd() {
    ads::InterstitialAd::load("interstitial-1", ads::AdRequest(),
                              guard([this](ads::InterstitialAd, std::optional<ads::AdError>) { note(); }));
  }
  void postToUiThread() {
    android::currentActivity()->runOnUiThread(guard([this] { note(); }));
  }
  Routine Fetch(std::string url) {
    WebRequest request(std::move(url), WebSettings{0.5f, 2.0f});
    co_await WaitUntil{[&] { return request.done(); }};
    note();
  }
};
int Requester::answers = 0;

}  // namespace
}  // namespace tb::test

using tb::test::Requester;
TB_COMPONENT(Requester) {}

namespace tb::test {
namespace {

enum class Ask { AdLoad, UiRunnable, WebCompletion };
enum class Removal { None, SceneLoad, DestroyNow };

struct GuardCase {
  const char* name;
  Ask ask;
  Removal removal;
  friend void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }
};

class GuardedCallbacks : public ::testing::TestWithParam<GuardCase> {
 public:
  TestWorld tw;
  ClockServer server;

  GuardedCallbacks() {
    Requester::answers = 0;
    internals(tw.world()).setBuildList({"first", "second"});  // two empty scenes
    internals(tw.world()).setSceneBuilder([](World&, int) { return true; });
    EXPECT_TRUE(internals(tw.world()).loadSceneNow(0));
    auto& services = tw.world().module<ServicesModule>();
    ServicesModule::Config config;
    config.activity = true;
    services.configure(config);
    ads::AdsSettings s;
    s.loadLatency = 0.2f;  // the answer comes frames after the removal
    services.ads().setSettings(s);
    ServerAnswer slow;
    slow.delaySeconds = 0.2;
    server.answer(slow);
  }
};

TEST_P(GuardedCallbacks, RunWhileTheComponentLivesAndNeverAfter) {
  const GuardCase& c = GetParam();
  World& w = tw.world();
  GameObject& o = w.createObject("Requester");
  auto* r = o.addComponent<Requester>();
  if (c.removal == Removal::None) w.dontDestroyOnLoad(o);
  // The same answer to a callback that needs no guard shows that it did arrive.
  int delivered = 0;
  switch (c.ask) {
    case Ask::AdLoad:
      r->askForAd();
      ads::InterstitialAd::load("interstitial-1", ads::AdRequest(),
                                [&](ads::InterstitialAd, std::optional<ads::AdError>) { ++delivered; });
      break;
    case Ask::UiRunnable:
      r->postToUiThread();
      android::currentActivity()->runOnUiThread([&] { ++delivered; });
      break;
    case Ask::WebCompletion:
      r->startRoutine(r->Fetch(server.url("/clock")));
      break;
  }
  if (c.removal == Removal::DestroyNow) w.destroyNow(o);
  w.loadScene(1);  // the requester goes with the scene unless kept

  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  const bool web = c.ask == Ask::WebCompletion;
  while (elapsed() < 3 && (web ? Requester::answers == 0 && elapsed() < 0.6 : delivered == 0)) {
    tw.frames(1, 0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!web) {
    EXPECT_EQ(delivered, 1) << "the service answered";
  }
  EXPECT_EQ(w.sceneIndex(), 1);
  EXPECT_EQ(Requester::answers, c.removal == Removal::None ? 1 : 0);
  if (c.removal == Removal::None) {
    EXPECT_EQ(r->own, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GuardedCallbacks,
                         ::testing::Values(GuardCase{"AdLoadKept", Ask::AdLoad, Removal::None},
                                           GuardCase{"AdLoadAfterSceneLoad", Ask::AdLoad, Removal::SceneLoad},
                                           GuardCase{"UiRunnableKept", Ask::UiRunnable, Removal::None},
                                           GuardCase{"UiRunnableAfterRemoval", Ask::UiRunnable, Removal::DestroyNow},
                                           GuardCase{"WebCompletionKept", Ask::WebCompletion, Removal::None},
                                           GuardCase{"WebCompletionAfterSceneLoad", Ask::WebCompletion,
                                                     Removal::SceneLoad}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::test
