// The frame's calls of the modules' steps: in module order, a module added
// during a step is called in that same step, even by one whose calls no longer
// test whether it leaves, and a module is called only in the steps it overrides.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

std::vector<std::string> calls;

class JoinerModule : public Module {
 public:
  void lateUpdate(World&) override { calls.push_back("joiner late"); }
};

class RenderOnlyModule : public Module {
 public:
  void render(World&) override { calls.push_back("render-only render"); }
};

// Adds the other two in its second late update, when it has stayed in the step.
class HostModule : public Module {
 public:
  void lateUpdate(World& w) override {
    calls.push_back("host late");
    if (++lateCalls_ == 2) {
      w.module<JoinerModule>();
      w.module<RenderOnlyModule>();
    }
  }
  void render(World&) override { calls.push_back("host render"); }

 private:
  int lateCalls_ = 0;
};

TEST(ModuleSteps, AModuleAddedDuringAStepIsCalledInItAndOnlyInTheStepsItOverrides) {
  calls.clear();
  TestWorld tw;
  tw.world().module<HostModule>();
  tw.frames(3);
  const std::vector<std::string> expected = {
      "host late", "host render",                                        // frame 1
      "host late", "joiner late", "host render", "render-only render",   // frame 2
      "host late", "joiner late", "host render", "render-only render"};  // frame 3
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace tb::test
