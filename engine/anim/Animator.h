#pragma once
// Plays an animation controller on its object. Each frame (after routines,
// in scaled time) the animator
//   1. takes the first transition whose conditions all hold, checking the
//      controller's any-state transitions first; the triggers it tested are
//      consumed; at most one transition a frame;
//   2. advances the state's clip and calls each event whose time it passed,
//      once per pass (an event at 0 on entering the state);
//   3. writes the clip's tracks at the new clip time.
// Switching the animator on starts the controller's initial state again;
// parameter values are kept. A trigger stays set until a transition uses it
// or ResetTrigger clears it.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/anim/TrackBinding.h"
#include "engine/core/TypeInfo.h"

namespace tb {

class Animator : public Component {
 public:
  ControllerAsset controller;

  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // The current state's name ("" without a controller) and its clip time.
  const std::string& currentState() const;
  double stateTime() const { return time_; }

  // One frame of `dt` scaled seconds (the animation module calls it).
  void step(float dt) {
    if (settled_ && settled_ == controller.data && dt >= 0)
      time_ += dt;
    else
      advance(dt);
  }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  bool validate(LoadContext& ctx) const override;
  void describe(Value& entry) const override;

 private:
  friend class AnimationModule;
  const AnimationController* data() const { return controller.data.get(); }
  void ensureParameters() {
    const AnimationController* c = data();
    if (c && (integers_.size() != c->integers.size() || triggers_.size() != c->triggers.size())) resetParameters();
  }
  void resetParameters();
  void advance(float dt);
  bool holds(const AnimTransition& t) const;
  const AnimTransition* pickTransition() const;
  void enter(int state);
  // Calls the events in (from, to] of clip time (or [from, to] just after
  // entering); false when an event switched the animator off or changed state.
  bool fireEvents(const AnimState& s, double from, double to);
  bool callEvent(const AnimEvent& e);
  void applyTracks(const AnimState& s);

  std::vector<int> integers_;
  std::vector<char> triggers_;
  int state_ = -1;
  double time_ = 0;                      // seconds in the current state
  bool entered_ = false;                 // no step has run in the current state yet
  unsigned epoch_ = 0;                   // grows at every state entry
  double applied_ = -1;                  // clip time the tracks were last written at
  std::vector<TrackBinding> bindings_;   // every track of every state
  std::vector<std::size_t> firstTrack_;  // per state, its first binding
  std::int32_t slot_ = -1;               // in the animation module's list
  // The controller under which the animator came to rest: a clip that does
  // not loop has run to its end and its tracks were written there, and no
  // transition held after that. Until a parameter changes or a state is
  // entered, a step would find the same and only count time. Null otherwise.
  // Held, not only named: a controller put in its place cannot take its address.
  std::shared_ptr<const AnimationController> settled_;
};

}  // namespace tb
