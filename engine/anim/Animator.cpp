/*
 * Runs a state machine over a shared, read-only controller and plays the current state's clip.
 * Switching on binds the tracks of all states, enters the initial state and registers with the
 * module, whose step reaches advance: transition, then events, then tracks. Events and tracks can
 * switch this very animator off or restart it, so the steps check isActiveAndEnabled and epoch_
 * before going on. While settled_ matches the controller, a step skips all this, so code that
 * changes a parameter or the state must reset it.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationModule.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace tb {

// Clip events look up operations by name on their own object, so an event can set or clear a
// trigger here. Transitions are picked before events run, so such a trigger is first tested in the
// next step.
TB_COMPONENT(Animator) {
  r.field("controller", &Animator::controller)
      .op("SetTrigger", &Animator::SetTrigger)
      .op("ResetTrigger", &Animator::ResetTrigger);
}

namespace {
// A huge frame on a short looping clip is cut short rather than looping for long.
constexpr double maxPassesPerStep = 64;
// currentState returns a reference, so its empty answer needs an object that outlives the call.
const std::string noState;
}  // namespace

// Needs a controller: c is used unchecked. Both lists take the controller's sizes, so indexes from
// integerIndex and triggerIndex fit them.
void Animator::resetParameters() {
  const AnimationController* c = data();
  integers_ = c->integerDefaults;
  triggers_.assign(c->triggers.size(), 0);
  settled_.reset();
}

void Animator::SetInteger(const std::string& name, int value) {
  ensureParameters();
  const int i = data() ? data()->integerIndex(name) : -1;
  if (i < 0)
    Log::error("Animator on '" + gameObject().path() + "': no integer parameter '" + name + "'");
  else
    integers_[static_cast<std::size_t>(i)] = value;
  // Without this a settled animator would go on counting time and never test its transitions
  // against the new value.
  settled_.reset();
}

int Animator::GetInteger(const std::string& name) const {
  const int i = data() ? data()->integerIndex(name) : -1;
  // An unknown name gives 0 without a log line, unlike SetInteger. Being const, this method cannot
  // size the list, so it answers with the controller's default until that has happened.
  if (i < 0) return 0;
  return static_cast<std::size_t>(i) < integers_.size() ? integers_[static_cast<std::size_t>(i)]
                                                        : data()->integerDefaults[static_cast<std::size_t>(i)];
}

void Animator::SetTrigger(const std::string& name) {
  ensureParameters();
  const int i = data() ? data()->triggerIndex(name) : -1;
  if (i < 0)
    Log::error("Animator on '" + gameObject().path() + "': no trigger '" + name + "'");
  else
    triggers_[static_cast<std::size_t>(i)] = 1;
  settled_.reset();
}

void Animator::ResetTrigger(const std::string& name) {
  ensureParameters();
  const int i = data() ? data()->triggerIndex(name) : -1;
  if (i >= 0) triggers_[static_cast<std::size_t>(i)] = 0;
  settled_.reset();
}

const std::string& Animator::currentState() const {
  return data() && state_ >= 0 ? data()->states[static_cast<std::size_t>(state_)].name : noState;
}

void Animator::awake() { ensureParameters(); }

void Animator::onEnable() {
  const AnimationController* c = data();
  bindings_.clear();
  firstTrack_.clear();
  if (!c) return;
  for (const auto& s : c->states) {
    // Bindings lie in one flat list, state after state: states with 2, 0 and 3 tracks start at 0,
    // 2 and 2.
    firstTrack_.push_back(bindings_.size());
    for (const auto& t : s.tracks) bindings_.emplace_back().bind(gameObject(), t);
  }
  enter(c->initial);
  world().module<AnimationModule>().add(*this);
}

void Animator::onDisable() {
  // slot_ is still -1 if onEnable found no controller and returned before registering.
  if (slot_ >= 0) world().module<AnimationModule>().remove(*this);
}

void Animator::enter(int state) {
  state_ = state;
  time_ = 0;
  entered_ = true;
  // Marks the tracks as not yet written, so the first applyTracks writes them even if the new clip
  // starts at the time last applied.
  applied_ = -1;
  ++epoch_;
  settled_.reset();
}

// Needs a valid state_ and sized parameter lists, as advance ensures. It only reads triggers;
// advance clears them once the transition is really taken.
bool Animator::holds(const AnimTransition& t) const {
  const AnimState& s = data()->states[static_cast<std::size_t>(state_)];
  for (const AnimCondition& c : t.when) {
    const auto p = static_cast<std::size_t>(c.parameter);
    switch (c.kind) {
      case AnimCondition::Kind::Equals:
        if (integers_[p] != c.value) return false;
        break;
      case AnimCondition::Kind::Greater:
        if (integers_[p] <= c.value) return false;
        break;
      case AnimCondition::Kind::Less:
        if (integers_[p] >= c.value) return false;
        break;
      case AnimCondition::Kind::Trigger:
        if (!triggers_[p]) return false;
        break;
      case AnimCondition::Kind::End:
        // Without the entered_ test, a state of length 0 would be left before its events and
        // tracks ran once. time_ is not wrapped for loops, so a looping state also ends after its
        // first pass.
        if (entered_ || time_ < s.length) return false;
        break;
    }
  }
  return true;
}

const AnimTransition* Animator::pickTransition() const {
  for (const auto& t : data()->anyState)
    if (holds(t)) return &t;
  for (const auto& t : data()->states[static_cast<std::size_t>(state_)].transitions)
    if (holds(t)) return &t;
  return nullptr;
}

void Animator::advance(float dt) {
  const AnimationController* c = data();
  if (!c || state_ < 0) return;
  ensureParameters();
  settled_.reset();
  // A clip that does not loop and has run its length before this step: its
  // end condition holds from now on and no event of it is due any more.
  const AnimState& before = c->states[static_cast<std::size_t>(state_)];
  // Read before time moves on. With length 1 and steps of 0.2, the step from 0.9 to 1.1 tested its
  // transitions at 0.9, where the end condition fails; only the step starting at 1.1 tests it, so
  // only that one may settle.
  const bool over = !before.loop && !entered_ && time_ >= before.length;
  const AnimTransition* t = c->anyState.empty() && before.transitions.empty() ? nullptr : pickTransition();
  if (t) {
    // Only the triggers of the transition taken are cleared; others stay set for later steps.
    for (const AnimCondition& cond : t->when)
      if (cond.kind == AnimCondition::Kind::Trigger) triggers_[static_cast<std::size_t>(cond.parameter)] = 0;
    enter(t->to);
  }
  const AnimState& s = c->states[static_cast<std::size_t>(state_)];
  // This is 0 after a transition, so the new clip advances by the whole dt in the same step.
  const double from = time_;
  time_ += dt;
  // Returning here keeps what a restart has set: clearing entered_ now would lose the new state's
  // events at time 0.
  if (!s.events.empty() && !fireEvents(s, from, time_)) return;
  entered_ = false;
  applyTracks(s);
  // Settled when the next step, with the same parameters, would again take
  // no transition, call no event and find its tracks written at that time.
  if (over && !t && time_ >= s.length && applied_ == static_cast<double>(s.length) && isActiveAndEnabled())
    settled_ = controller.data;
}

bool Animator::fireEvents(const AnimState& s, double from, double to) {
  // Leaving out the start keeps an event exactly on a step boundary from being called by both
  // steps. Just after entering, no earlier step covered the start, so it counts.
  const bool inclusive = entered_;
  // An event may switch the animator off and on again. It then looks active as before, and only
  // the changed epoch_ shows that the remaining events belong to an abandoned run.
  const unsigned epoch = epoch_;
  auto due = [&](double at) { return (inclusive ? at >= from : at > from) && at <= to; };
  if (!s.loop) {
    for (const AnimEvent& e : s.events)
      if (due(e.time) && (!callEvent(e) || epoch != epoch_)) return false;
    return true;
  }
  const double length = s.length;
  // With length 2, a step from 1.9 to 2.6 covers passes 0 and 1: an event at 0.5 is not due at 0.5
  // but is due at 2.5.
  double pass = std::floor(from / length);
  const double lastPass = std::min(std::floor(to / length), pass + maxPassesPerStep);
  for (; pass <= lastPass; ++pass)
    for (const AnimEvent& e : s.events)
      if (due(pass * length + e.time) && (!callEvent(e) || epoch != epoch_)) return false;
  return true;
}

bool Animator::callEvent(const AnimEvent& e) {
  GameObject& o = gameObject();
  // An index loop: the operation may add components to this object.
  for (std::size_t i = 0; i < o.components().size(); ++i) {
    Component& c = *o.components()[i];
    if (const OpInfo* op = c.type().findOp(e.call)) op->call(c, e.arg);
    // Once switched off, the animator calls no further component, and the false result ends the
    // step.
    if (!isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::applyTracks(const AnimState& s) {
  // With length 2 and time 4.5, a looping clip is written at 0.5 and any other at its end, 2.
  const double t = s.loop ? std::fmod(time_, static_cast<double>(s.length)) : std::min<double>(time_, s.length);
  if (t == applied_) return;  // a finished clip leaves its objects alone
  applied_ = t;
  const std::size_t count = s.tracks.size();
  if (count == 0) return;
  const std::size_t first = firstTrack_[static_cast<std::size_t>(state_)];
  GameObject& animated = gameObject();
  const float at = static_cast<float>(t);
  for (std::size_t i = 0; i < count; ++i) {
    bindings_[first + i].apply(s.tracks[i], at, animated);
    if (!isActiveAndEnabled()) return;  // a track switched the animated object off
  }
}

// Goes on after a failure, so one load reports the problems of all tracks and events together.
bool Animator::validate(LoadContext& ctx) const {
  const AnimationController* c = data();
  if (!c) return true;
  bool ok = true;
  ctx.field = "Animator.controller";
  const std::string file = "assets/" + c->asset + ": ";
  for (const auto& s : c->states) {
    for (const auto& t : s.tracks) {
      std::string error;
      if (!checkTrack(gameObject(), t, error)) ok = ctx.fail(file + t.where + ": " + error);
    }
    for (const auto& e : s.events) {
      const OpInfo* found = nullptr;
      for (const auto& comp : gameObject().components())
        if (const OpInfo* op = comp->type().findOp(e.call); op && !found) found = op;
      if (!found) {
        ok = ctx.fail(file + e.where + ": no component of this object has an operation '" + e.call + "'");
        continue;
      }
      const bool argGiven = !e.arg.isNull();
      // A missing argument fits any operation, while a given one must match its kind. For an
      // integer, 3.0 passes and 2.5 does not, since converting it changes the value.
      const bool fits = found->arg == ArgKind::None     ? !argGiven
                        : !argGiven                     ? true
                        : found->arg == ArgKind::Bool   ? e.arg.isBool()
                        : found->arg == ArgKind::String ? e.arg.isString()
                        : found->arg == ArgKind::Int    ? e.arg.isNumber() && e.arg.asDouble() == double(e.arg.asInt())
                                                        : e.arg.isNumber();
      if (!fits) ok = ctx.fail(file + e.where + ".arg: does not fit the argument of '" + e.call + "'");
    }
  }
  return ok;
}

void Animator::describe(Value& entry) const {
  const AnimationController* c = data();
  if (!c) return;
  Value a = Value::object();
  a.set("state", currentState());
  Value ints = Value::object();
  // The defaults stand in while the animator's own list has not been sized yet.
  for (std::size_t i = 0; i < c->integers.size(); ++i)
    ints.set(c->integers[i], i < integers_.size() ? integers_[i] : c->integerDefaults[i]);
  a.set("integers", std::move(ints));
  Value trig = Value::array();
  for (std::size_t i = 0; i < triggers_.size(); ++i)
    if (triggers_[i]) trig.push(c->triggers[i]);
  a.set("triggers", std::move(trig));
  entry.set("animator", std::move(a));
}

}  // namespace tb
