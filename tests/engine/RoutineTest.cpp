#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::string> steps;
  bool flag = false;

  Routine Inner() {
    steps.push_back("inner-begin");
    co_await NextFrame{};
    steps.push_back("inner-end");
  }
  Routine Run() {
    steps.push_back("begin");
    co_await WaitSeconds{0.5f};
    steps.push_back("after-wait");
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("flag");
    co_await Inner();
    steps.push_back("end");
  }
};

TEST(Routines, WaitsNestingAndScaledTime) {
  TestWorld tw;
  GameObject& o = tw.world().createObject("S");
  auto* s = o.addComponent<Sequencer>();
  s->startRoutine(s->Run());
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));  // runs to its first wait at once
  tw.world().time().timeScale = 0;
  tw.frames(120);
  EXPECT_EQ(s->steps.size(), 1u);  // scaled time stands still
  tw.world().time().timeScale = 1;
  tw.frames(31);
  EXPECT_EQ(s->steps.back(), "after-wait");
  tw.frames(5);
  EXPECT_EQ(s->steps.back(), "after-wait");
  s->flag = true;
  tw.frames(1);
  EXPECT_EQ(s->steps.back(), "inner-begin");
  tw.frames(1);
  EXPECT_EQ(s->steps, (std::vector<std::string>{"begin", "after-wait", "flag", "inner-begin", "inner-end", "end"}));
  EXPECT_EQ(tw.world().scheduler().runningRoutines(), 0u);
}

TEST(Routines, StopWhenTheirObjectIsRemoved) {
  TestWorld tw;
  GameObject& o = tw.world().createObject("S");
  auto* s = o.addComponent<Sequencer>();
  s->startRoutine(s->Run());
  tw.frames(1);
  EXPECT_EQ(tw.world().scheduler().runningRoutines(), 1u);
  tw.world().destroy(o);
  tw.frames(60);
  EXPECT_EQ(tw.world().scheduler().runningRoutines(), 0u);
}

}  // namespace
}  // namespace tb::test

using tb::test::Sequencer;
TB_COMPONENT(Sequencer) {}
