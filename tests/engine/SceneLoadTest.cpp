/*
 * Checks what a scene change keeps, destroys and resets, and that a bad index is refused. The
 * fixture reads the build list and puts scene 0 in place before each test, without running a
 * frame. A test then asks for a load, runs one frame so that it can take effect, and reads the
 * world and the Probe event log.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "tests/engine/Probe.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

using Events = std::vector<std::string>;

class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::events.clear();
    std::string error;
    ASSERT_TRUE(tw.loader().loadBuildList(error)) << error;
    ASSERT_TRUE(internals(tw.world()).loadSceneNow(0));
  }
  TestWorld tw;
};

TEST_F(SceneLoad, SurvivorsKeepStateOthersAreDestroyedTimeRestarts) {
  World& w = tw.world();
  GameObject* keeper = w.find("Keeper");
  ASSERT_NE(keeper, nullptr);
  w.dontDestroyOnLoad(*keeper);
  keeper->getComponent<Probe>()->count = 42;
  tw.frames(30);
  EXPECT_NEAR(w.time().timeSinceLevelLoad(), 0.5f, 1e-4);

  EXPECT_TRUE(w.loadScene(1));
  EXPECT_EQ(w.sceneIndex(), 0);  // the load happens at the end of the frame
  tw.frames(1);
  EXPECT_EQ(w.sceneIndex(), 1);
  EXPECT_EQ(w.time().timeSinceLevelLoad(), 0.0f);
  EXPECT_EQ(w.find("Keeper"), keeper);
  EXPECT_EQ(keeper->getComponent<Probe>()->count, 42);
  EXPECT_EQ(eventsOf("local1").back(), "destroy");
  EXPECT_EQ(eventsOf("kid").back(), "destroy");
  // Neither a disable nor a destroy followed the last update, so the survivor was left alone by
  // the load.
  EXPECT_EQ(eventsOf("keeper").back(), "update");
  // The load comes after the frame's updates, so new objects have no start or update yet.
  EXPECT_EQ(eventsOf("local2"), (Events{"awake", "enable"}));
  GameObject* local = w.find("Local");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->getComponent<Probe>()->target.get(), local);
}

TEST_F(SceneLoad, MissingBuildIndexChangesNothing) {
  World& w = tw.world();
  tw.frames(1);
  std::size_t objects = w.roots().size();
  EXPECT_FALSE(w.loadScene(7));
  // An accepted load would only show after a frame, so one must pass before the checks.
  tw.frames(1);
  EXPECT_EQ(w.sceneIndex(), 0);
  EXPECT_EQ(w.roots().size(), objects);
  ASSERT_FALSE(Log::entries().empty());
  EXPECT_EQ(Log::entries().back().level, LogLevel::Error);
  EXPECT_NE(Log::entries().back().message.find("build index 7"), std::string::npos);
}

}  // namespace
}  // namespace tb::test
