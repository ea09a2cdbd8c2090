/*
 * Drives animators frame by frame and checks their transitions, triggers and events. Each test
 * builds an object through animated(), steps the world with frames(), sets parameters in between
 * and reads back the state, the state time or the probe's counters. frames() without a step length
 * advances 1/60 s per frame; tests that depend on exact boundaries pass their own. Parameters set
 * between frames take effect in the next step, so the order of these calls is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/anim/AnimProbe.h"

namespace tb::test {
namespace {

// ---------------------------------------------------------------- transitions

struct TransitionCase {
  const char* what;
  // Pasted between the brackets of "when", so a row may hold several conditions separated by
  // commas.
  const char* condition;  // the one condition of A -> B
  int setN;               // the integer "n" is set to this (0 is its default)
  bool setT;              // the trigger "t" is set
  bool expectB;
  friend void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.what; }
};

// The TEST_F cases further down share this fixture without a parameter, so they must not call
// GetParam().
class Transitions : public AnimFixture, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, TakenExactlyWhenTheConditionHolds) {
  const TransitionCase& c = GetParam();
  GameObject& o = animated(std::string(R"({"integers": {"n": 0}, "triggers": ["t"], "states": [
      {"name": "A", "length": 0.25, "transitions": [{"to": "B", "when": [)") +
                           c.condition + R"(]}]},
      {"name": "B"}]})");
  Animator& a = animator(o);
  // Two frames with the default values first: the condition must not hold yet, or the later change
  // would prove nothing. They take about 0.03 s of the 0.25 s clip, so the transition is then
  // taken in mid-clip, without waiting for the end.
  tw->frames(2);
  EXPECT_EQ(a.currentState(), "A");
  // A 0 in the row means no call at all, which leaves n at its default of 0.
  if (c.setN) a.SetInteger("n", c.setN);
  if (c.setT) a.SetTrigger("t");
  tw->frames(2);
  EXPECT_EQ(a.currentState(), c.expectB ? "B" : "A");
}

// The comparisons are strict: n = 2 fails "greater": 2 and n = -1 fails "less": -1. In the last
// row the trigger is set but n is still 0, so one condition out of two is not enough.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    ::testing::Values(TransitionCase{"equals holds", R"({"param": "n", "equals": 2})", 2, false, true},
                      TransitionCase{"equals fails", R"({"param": "n", "equals": 2})", 3, false, false},
                      TransitionCase{"greater holds", R"({"param": "n", "greater": 1})", 2, false, true},
                      TransitionCase{"greater fails on equal", R"({"param": "n", "greater": 2})", 2, false, false},
                      TransitionCase{"less holds", R"({"param": "n", "less": 0})", -1, false, true},
                      TransitionCase{"less fails on equal", R"({"param": "n", "less": -1})", -1, false, false},
                      TransitionCase{"trigger set", R"({"trigger": "t"})", 0, true, true},
                      TransitionCase{"trigger not set", R"({"trigger": "t"})", 5, false, false},
                      TransitionCase{"all conditions must hold", R"({"trigger": "t"}, {"param": "n", "equals": 1})", 0,
                                     true, false}));

// Steps of 0.125 s are exact in binary, so four of them sum to exactly 0.5 with no rounding to tip
// the result. Reaching the end does not leave the state in that same step; the fifth step does.
TEST_F(Transitions, EndOfClipWaitsForTheWholeClip) {
  GameObject& o = animated(R"({"states": [
      {"name": "A", "length": 0.5, "transitions": [{"to": "B", "when": [{"end": true}]}]},
      {"name": "B", "transitions": [{"to": "C", "when": [{"end": true}]}]}, {"name": "C"}]})");
  Animator& a = animator(o);
  tw->frames(4, 0.125f);  // 0.5 s: the clip has just reached its end
  EXPECT_EQ(a.currentState(), "A");
  tw->frames(1, 0.125f);
  EXPECT_EQ(a.currentState(), "B");
  tw->frames(1, 0.125f);  // a clip of no length ends after the one step it was entered in
  EXPECT_EQ(a.currentState(), "C");
}

// The first trigger leads from Idle to Hit, the second from Hit to itself. The step that enters a
// state also advances it: ten steps of 0.05 s give 0.5, entry included. After the second trigger
// one step gives 0.05, where a clip that had merely gone on would show 0.55.
TEST_F(Transitions, AnyStateTransitionsRestartFromWherever) {
  GameObject& o = animated(R"({"triggers": ["hit"], "anyState": [{"to": "Hit", "when": [{"trigger": "hit"}]}],
      "states": [{"name": "Idle"}, {"name": "Hit", "length": 1}]})");
  Animator& a = animator(o);
  a.SetTrigger("hit");
  tw->frames(10, 0.05f);
  EXPECT_EQ(a.currentState(), "Hit");
  EXPECT_NEAR(a.stateTime(), 0.5, 1e-5);
  a.SetTrigger("hit");
  tw->frames(1, 0.05f);
  EXPECT_NEAR(a.stateTime(), 0.05, 1e-5);  // entered again
}

// A clip that has run to its end with no transition holding comes to rest:
// its steps only count time until a parameter changes or the animator starts
// again, and each of those must be seen on the next step.
struct WakeCase {
  const char* what;
  // Gets the object as well as the animator, because one case switches the object off and on.
  std::function<void(GameObject&, Animator&)> act;
  const char* expectState;
  friend void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.what; }
};

class Waking : public AnimFixture, public ::testing::WithParamInterface<WakeCase> {};

// A to B needs both n = 2 and the end of the clip, so A rests at its end with n = 0. The any-state
// transition to C waits for a trigger.
TEST_P(Waking, AClipAtRestCountsTimeAndWakesOnTheNextStep) {
  GameObject& o = animated(R"({"integers": {"n": 0}, "triggers": ["t", "unused"],
      "anyState": [{"to": "C", "when": [{"trigger": "t"}]}],
      "states": [{"name": "A", "length": 0.25, "tracks": [{"target": "position", "keys": [[0, [0, 0]], [0.25, [1, 2]]]}],
                  "transitions": [{"to": "B", "when": [{"param": "n", "equals": 2}, {"end": true}]}]},
                 {"name": "B"}, {"name": "C"}]})");
  Animator& a = animator(o);
  // 40 frames are about 0.67 s, against a clip of 0.25 s.
  tw->frames(40);  // well past the end
  ASSERT_EQ(a.currentState(), "A");
  double expected = a.stateTime();
  tw->frames(7);
  // Added one float step at a time to a double, because the exact comparison below needs the same
  // rounding; adding 7 steps as one product could differ in the last bits.
  for (int i = 0; i < 7; ++i) expected += 1.0f / 60.0f;
  EXPECT_EQ(a.stateTime(), expected);  // the same sums as a full step makes
  // At rest the track's last key stays applied.
  EXPECT_EQ(o.transform().localPosition(), Vec3(1, 2, 0));

  GetParam().act(o, a);
  // Just one frame, so a wake that came a step late would fail.
  tw->frames(1);
  EXPECT_EQ(a.currentState(), std::string(GetParam().expectState));
}

INSTANTIATE_TEST_SUITE_P(Table, Waking,
                         ::testing::Values(WakeCase{"an integer that makes a transition hold",
                                                    [](GameObject&, Animator& a) { a.SetInteger("n", 2); }, "B"},
                                           WakeCase{"an integer that makes none hold",
                                                    [](GameObject&, Animator& a) { a.SetInteger("n", 3); }, "A"},
                                           WakeCase{"a trigger of an any-state transition",
                                                    [](GameObject&, Animator& a) { a.SetTrigger("t"); }, "C"},
                                           WakeCase{"a trigger no transition uses, then the integer",
                                                    [](GameObject&, Animator& a) {
                                                      // No transition tests this trigger. It stays set,
                                                      // and it must not keep the integer change after it
                                                      // from being noticed.
                                                      a.SetTrigger("unused");
                                                      a.SetInteger("n", 2);
                                                    },
                                                    "B"},
                                           WakeCase{"a trigger set and reset",
                                                    [](GameObject&, Animator& a) {
                                                      // Set and reset before any step, so the any-state
                                                      // transition never sees it.
                                                      a.SetTrigger("t");
                                                      a.ResetTrigger("t");
                                                    },
                                                    "A"},
                                           WakeCase{"switched off and on, then the integer",
                                                    [](GameObject& o, Animator& a) {
                                                      // Switching on restarts the clip at 0. On the next
                                                      // step n is 2 but the end has not been reached, so A
                                                      // stays; an animator that still took itself to be at
                                                      // the end would go to B.
                                                      o.setActive(false);
                                                      o.setActive(true);
                                                      a.SetInteger("n", 2);
                                                    },
                                                    "A"}));

// ---------------------------------------------------------------- triggers

TEST_F(AnimFixture, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  // B lasts 0.1 s, about 6 frames, and returns to A. If the trigger outlived its transition, A
  // would go to B again and again within the 60 frames.
  GameObject& o = animated(R"({"triggers": ["go"], "states": [
      {"name": "A", "transitions": [{"to": "B", "when": [{"trigger": "go"}]}]},
      {"name": "B", "length": 0.1, "transitions": [{"to": "A", "when": [{"end": true}]}]}]})");
  Animator& a = animator(o);
  a.SetTrigger("go");
  a.SetTrigger("go");  // setting twice is still one trigger
  int entriesOfB = 0;
  std::string last = a.currentState();
  for (int i = 0; i < 60; ++i) {
    tw->frames(1);
    // Counts only the change into B, not each frame spent there.
    if (a.currentState() == "B" && last != "B") ++entriesOfB;
    last = a.currentState();
  }
  EXPECT_EQ(entriesOfB, 1);
  EXPECT_EQ(a.currentState(), "A");
}

TEST_F(AnimFixture, AnUnusedTriggerWaitsUntilAStateUsesItOrItIsReset) {
  // Busy lasts 30 frames. After 20 the trigger is still waiting; after 40 Busy has ended, and A
  // has used the trigger to move on to B.
  GameObject& o = animated(R"({"triggers": ["go"], "states": [
      {"name": "Busy", "length": 0.5, "transitions": [{"to": "A", "when": [{"end": true}]}]},
      {"name": "A", "transitions": [{"to": "B", "when": [{"trigger": "go"}]}]}, {"name": "B"}]})");
  Animator& a = animator(o);
  a.SetTrigger("go");  // Busy has no use for it
  tw->frames(20);
  EXPECT_EQ(a.currentState(), "Busy");
  tw->frames(20);
  EXPECT_EQ(a.currentState(), "B");

  // A second object over the same c.json. Its trigger is reset before any step, so it gets from
  // Busy to A and stays.
  GameObject& again = tw->build(R"({"name": "Again", "components": [{"type": "AnimProbe"},
      {"type": "Animator", "controller": "animations/c.json"}]})");
  animator(again).SetTrigger("go");
  animator(again).ResetTrigger("go");
  tw->frames(40);
  EXPECT_EQ(animator(again).currentState(), "A");
}

// "playable" differs from "Playable" only in case and counts as unknown: writing 7 to it leaves
// the real one at 1, and reading it gives 0. The last frame shows that stepping still works
// afterwards.
TEST_F(AnimFixture, UnknownParametersAreLoggedAndChangeNothing) {
  GameObject& o = animated(R"({"integers": {"Playable": 0}, "states": [{"name": "A"}]})");
  Animator& a = animator(o);
  a.SetInteger("Playable", 1);
  a.SetInteger("playable", 7);
  a.SetTrigger("nope");
  EXPECT_EQ(a.GetInteger("Playable"), 1);
  EXPECT_EQ(a.GetInteger("playable"), 0);
  tw->frames(1);
}

// ---------------------------------------------------------------- events

TEST_F(AnimFixture, AnEventIsCalledOncePerPass) {
  GameObject& once = animated(R"({"states": [{"name": "A", "length": 1,
      "events": [{"time": 0, "call": "Add", "arg": 10}, {"time": 0.5, "call": "Coins"}]}]})");
  // The events are listed out of time order, 0.25 before 0, and both must still be called on each
  // pass.
  controller("loop", R"({"states": [{"name": "A", "length": 0.5, "loop": true,
      "events": [{"time": 0.25, "call": "Coins"}, {"time": 0, "call": "Add", "arg": 1}]}]})");
  GameObject& looped = tw->build(R"({"name": "Loop", "components": [{"type": "AnimProbe"},
      {"type": "Animator", "controller": "animations/loop.json"}]})");
  tw->frames(110);  // 1.83 s
  // The clip without a loop ended at 1 s, so the remaining 0.83 s call nothing more.
  EXPECT_EQ(probe(once).coins, 1);
  EXPECT_EQ(probe(once).added, 10);
  EXPECT_EQ(probe(looped).coins, 4);  // at 0.25, 0.75, 1.25, 1.75
  EXPECT_EQ(probe(looped).added, 4);  // at 0, 0.5, 1, 1.5
}

TEST_F(AnimFixture, AnEventOnAFrameBoundaryIsCalledOnce) {
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 0.5, "loop": true,
      "events": [{"time": 0.25, "call": "Coins"}, {"time": 0.5, "call": "Add", "arg": 1}]}]})");
  tw->frames(8, 0.125f);  // frames end exactly at 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(probe(o).coins, 2);
  EXPECT_EQ(probe(o).added, 2);
}

// One step covers three full passes of 0.1 s and part of a fourth. The next call would be due at
// 0.35 s, after the step has ended, so the count is 3.
TEST_F(AnimFixture, ABigFrameOnAShortLoopCallsEveryPassItCrossed) {
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 0.1, "loop": true,
      "events": [{"time": 0.05, "call": "Coins"}]}]})");
  tw->frames(1, 1.0f / 3);  // 0.33 s (the longest frame): passes at 0.05, 0.15, 0.25
  EXPECT_EQ(probe(o).coins, 3);
}

TEST_F(AnimFixture, NoEventWhenTheStateIsLeftBeforeItsTime) {
  GameObject& o = animated(R"({"triggers": ["leave"], "states": [
      {"name": "A", "length": 1, "events": [{"time": 0.5, "call": "Coins"}],
       "transitions": [{"to": "B", "when": [{"trigger": "leave"}]}]}, {"name": "B"}]})");
  tw->frames(20);  // 0.33 s
  animator(o).SetTrigger("leave");
  // Long enough for A to have passed 0.5 s had it not been left at about 0.33 s.
  tw->frames(60);
  EXPECT_EQ(animator(o).currentState(), "B");
  EXPECT_EQ(probe(o).coins, 0);
}

TEST_F(AnimFixture, AnEventThatSwitchesItsObjectOffEndsThePassAndSwitchingOnRestarts) {
  // Deactive and Add share the time 0.5, so their order in the list decides: Deactive comes first
  // and the rest of the pass is dropped.
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 1, "events": [
      {"time": 0.2, "call": "Coins"}, {"time": 0.5, "call": "Deactive"}, {"time": 0.5, "call": "Add", "arg": 1}]}]})");
  tw->frames(60);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(probe(o).coins, 1);
  EXPECT_EQ(probe(o).added, 0);  // its object went off before it
  o.setActive(true);
  // The reset happens on switching on, before any further frame.
  EXPECT_EQ(animator(o).stateTime(), 0);
  // 20 frames reach about 0.33 s: past the event at 0.2, which makes coins 2, but short of
  // Deactive at 0.5.
  tw->frames(20);  // the clip plays again from its start
  EXPECT_EQ(probe(o).coins, 2);
}

TEST_F(AnimFixture, AnimatorsStepInScaledTime) {
  GameObject& o = animated(R"({"states": [{"name": "A", "length": 1, "events": [{"time": 0.5, "call": "Coins"}]}]})");
  tw->frames(9, 0.05f);
  // With a scale of 0 the 30 frames add nothing, so the time stays at 9 × 0.05 = 0.45 s, just
  // before the event.
  tw->world().time().timeScale = 0;
  tw->frames(30, 0.05f);
  EXPECT_NEAR(animator(o).stateTime(), 0.45, 1e-5);
  EXPECT_EQ(probe(o).coins, 0);
  tw->world().time().timeScale = 1;
  // Two frames take the clip to 0.55 s; one would end at about 0.5, where rounding could decide
  // whether the event is called.
  tw->frames(2, 0.05f);
  EXPECT_EQ(probe(o).coins, 1);
}

}  // namespace
}  // namespace tb::test
