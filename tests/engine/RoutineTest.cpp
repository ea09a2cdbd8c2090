/*
 * Runs coroutines on a component and checks when each part of them executes. Sequencer writes a
 * word to its steps list around every wait, so the list shows how far a routine has come after a
 * given number of frames. The scheduler's count of running routines and a shared pointer's use
 * count then show that finished or dropped routines are released.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
    // Waiting on another routine runs it to its own first wait in the same frame, and its end
    // resumes this one without a further frame.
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
  // At 60 frames a second this is about 0.517 s, just past the 0.5 s wait, so float rounding
  // cannot decide the result.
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
  // A full second outlasts the 0.5 s wait, so a routine that was still pending would have come
  // due.
  tw.frames(60);
  EXPECT_EQ(tw.world().scheduler().runningRoutines(), 0u);
}

// A coroutine lambda handed to startRoutine reads its captures after every
// wait (the address sanitizer sees a read of a dead lambda), and the lambda is
// freed once the routine has ended or was dropped with its object.
TEST(Routines, ALambdaRoutineKeepsItsCapturesUntilItEnds) {
  for (const bool removed : {false, true}) {
    TestWorld tw;
    GameObject& o = tw.world().createObject("S");
    auto* s = o.addComponent<Sequencer>();
    auto token = std::make_shared<int>(0);
    std::string word = "captured";
    s->startRoutine([s, token, word]() -> Routine {
      for (int i = 0; i < 3; ++i) {
        co_await NextFrame{};
        s->steps.push_back(word + std::to_string(++*token));
      }
    });
    // The routine reads its word only after its first wait, so a capture by reference would give
    // "changed1".
    word = "changed";
    EXPECT_GT(token.use_count(), 1) << "kept while it runs";
    tw.frames(1);
    if (removed) tw.world().destroyNow(o);
    tw.frames(5);
    EXPECT_EQ(token.use_count(), 1) << (removed ? "dropped with its object" : "freed when it ended");
    EXPECT_EQ(*token, removed ? 1 : 3);
    // After the removal s may point to freed memory, so its steps are read only in the other case.
    if (!removed) {
      EXPECT_EQ(s->steps, (std::vector<std::string>{"captured1", "captured2", "captured3"}));
    }
  }
}

}  // namespace
}  // namespace tb::test

using tb::test::Sequencer;
TB_COMPONENT(Sequencer) {}
