/*
 * Turns a controller's JSON document into an AnimationController whose names are resolved to
 * indices. The document is first read into plain records; the builders then check each record and
 * fill the matching runtime struct, reporting a fault with its place, such as
 * "Run.tracks[0].keys[2]". They carry on after many faults so that one load can report several,
 * and a single false result fails the whole parse. Parameters must be in place before states are
 * built, because conditions look them up in the controller, while transitions look states up in
 * the document.
 */
#include "engine/anim/AnimationController.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/anim/AnimationModule.h"
#include "engine/anim/ControllerRecords.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/io/JsonAsset.h"

namespace tb {

// The index also fits integerDefaults, which parsing fills in step with the names. An unknown name
// gives -1, which buildCondition turns into an error.
int AnimationController::integerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < integers.size(); ++i)
    if (integers[i] == name) return static_cast<int>(i);
  return -1;
}

int AnimationController::triggerIndex(std::string_view name) const {
  for (std::size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {

// Reports at `where` inside the asset; always false.
bool failAt(LoadContext& ctx, const std::string& where, const std::string& what) {
  // The place is set for this one message and cleared again, so a later failure reported without a
  // place does not inherit it.
  ctx.field = where;
  ctx.fail(what);
  ctx.field.clear();
  return false;
}

std::string at(const std::string& where, std::size_t i) { return where + "[" + std::to_string(i) + "]"; }

// Builds every record of a list, each at "where[i]", keeping those that hold.
template <class Record, class Out, class Build>
bool buildEach(LoadContext& ctx, const std::vector<Record>& in, const std::string& where, std::vector<Out>& out,
               Build build) {
  // A bad record does not stop the loop, so the ones after it are checked too. `out` then holds
  // fewer items than `in` and the positions no longer match, so the caller has to pass the false
  // result on.
  bool ok = true;
  for (std::size_t i = 0; i < in.size(); ++i) {
    Out o;
    if (build(ctx, in[i], at(where, i), o))
      out.push_back(std::move(o));
    else
      ok = false;
  }
  return ok;
}

// One key value into `out`; the number of numbers it holds (0 for a bool), or -1.
int readKeyValue(const Value& v, std::vector<float>& out) {
  // A bool stores one float although its width is 0; that 0 keeps it apart from a number, so true
  // and 1 cannot share a track.
  if (v.isBool()) {
    out.push_back(v.asBool() ? 1.0f : 0.0f);
    return 0;
  }
  if (v.isNumber()) {
    out.push_back(static_cast<float>(v.asDouble()));
    return 1;
  }
  // [1, 2, 3] appends three floats and returns 3. A non-number midway returns -1 with the earlier
  // floats already appended, so a track with such a key must be dropped.
  if (!v.isArray() || v.size() < 1 || v.size() > 4) return -1;
  for (const Value& e : v.asArray()) {
    if (!e.isNumber()) return -1;
    out.push_back(static_cast<float>(e.asDouble()));
  }
  return static_cast<int>(v.size());
}

// The key widths each target takes (0: a bool); a field's own kind is checked against the object.
std::span<const int> keyWidths(TrackTarget target) {
  // Indexed by the enumerator's value: the rows must stay in the order of TrackTarget, and a new
  // target needs its row here.
  static const std::vector<int> widths[] = {{2, 3}, {1, 3}, {1, 2, 3}, {0}, {0, 1, 2, 3, 4}};
  return widths[static_cast<std::size_t>(target)];
}

// "position, rotation, scale, active"
std::string targetWords() {
  std::string out;
  for (const char* n : enumNames(static_cast<TrackTarget*>(nullptr))) out += (out.empty() ? "" : ", ") + std::string(n);
  return out;
}

// The fixed words are tried first, a word's position being the enumerator's value. Any other name
// is split at its first dot: "Light.color.r" gives component "Light" and field "color.r", while
// ".x" and "x." are refused.
bool parseTarget(const std::string& name, AnimTrack& t) {
  const auto words = enumNames(static_cast<TrackTarget*>(nullptr));
  for (std::size_t i = 0; i < words.size(); ++i)
    if (name == words[i]) {
      t.target = static_cast<TrackTarget>(i);
      return true;
    }
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return false;
  t.target = TrackTarget::Field;
  t.component = name.substr(0, dot);
  t.field = name.substr(dot + 1);
  return true;
}

bool buildTrack(LoadContext& ctx, const TrackRecord& r, const std::string& where, AnimTrack& t) {
  t.where = where;
  if (r.target.empty()) return failAt(ctx, where + ".target", "expected " + targetWords() + " or \"Component.field\"");
  if (!parseTarget(r.target, t))
    return failAt(ctx, where + ".target",
                  "unknown target '" + r.target + "' (expected " + targetWords() + " or Component.field)");
  bool ok = true;
  if (r.object) {
    const std::string& path = *r.object;
    if (path.empty() || path.front() == '/' || path.back() == '/')
      ok = failAt(ctx, where + ".object", "expected a path of child names (\"Body/Arm\")");
    else
      t.object = path;
  }
  // buildState reads times.back() of every track it keeps, so a track without keys must not pass.
  if (r.keys.empty()) return failAt(ctx, where + ".keys", "expected a non-empty array of [time, value]");
  const std::span<const int> allowed = keyWidths(t.target);
  for (std::size_t i = 0; i < r.keys.size(); ++i) {
    const KeyRecord& k = r.keys[i];
    const std::string key = at(where + ".keys", i);
    // Equal times pass: keys at 0, 0.5 and 0.5 are accepted, but 0.4 after 0.5 is not.
    if (k.time < 0 || (!t.times.empty() && k.time < t.times.back()))
      ok = failAt(ctx, key, "key times must start at 0 or later and never go back");
    const int width = readKeyValue(k.value, t.values);
    if (width < 0 || std::find(allowed.begin(), allowed.end(), width) == allowed.end()) {
      ok = failAt(ctx, key, "this value does not fit a '" + r.target + "' track");
      continue;
    }
    // The first key fixes the width of the track. Values lie end to end in one array, so at width
    // 3 key i begins at 3 * i, which holds only while no key differs.
    if (i == 0)
      t.width = width;
    else if (width != t.width)
      ok = failAt(ctx, key, "every key of a track holds the same kind of value");
    t.times.push_back(k.time);
  }
  return ok;
}

bool buildEvent(LoadContext& ctx, const EventRecord& r, const std::string& where, AnimEvent& e) {
  e.where = where;
  bool ok = true;
  if (r.time < 0)
    ok = failAt(ctx, where + ".time", "expected a time of 0 or more seconds");
  else
    e.time = r.time;
  if (r.call.empty())
    ok = failAt(ctx, where + ".call", "expected the name of an operation");
  else
    e.call = r.call;
  if (r.arg) {
    if (r.arg->isArray() || r.arg->isObject() || r.arg->isNull())
      ok = failAt(ctx, where + ".arg", "expected a bool, a number or a text");
    else
      e.arg = *r.arg;
  }
  return ok;
}

bool buildCondition(LoadContext& ctx, const ConditionRecord& r, const std::string& where, const AnimationController& c,
                    AnimCondition& out) {
  // The three forms exclude each other: a trigger is looked for first, then an end, and what
  // remains must compare an integer parameter.
  const bool compares = r.equals || r.greater || r.less;
  if (r.trigger) {
    out.kind = AnimCondition::Kind::Trigger;
    out.parameter = c.triggerIndex(*r.trigger);
    if (out.parameter < 0) return failAt(ctx, where + ".trigger", "names no trigger of this controller");
    if (r.param || compares || r.end) return failAt(ctx, where, "a trigger condition takes no other key");
    return true;
  }
  if (r.end) {
    out.kind = AnimCondition::Kind::End;
    // "end": false is an error, not another way of leaving the key out.
    if (!*r.end) return failAt(ctx, where + ".end", "expected true");
    if (r.param || compares) return failAt(ctx, where, "an end condition takes no other key");
    return true;
  }
  out.parameter = r.param ? c.integerIndex(*r.param) : -1;
  if (out.parameter < 0) return failAt(ctx, where + ".param", "names no integer parameter of this controller");
  const std::pair<const std::optional<int>*, AnimCondition::Kind> kinds[] = {{&r.equals, AnimCondition::Kind::Equals},
                                                                             {&r.greater, AnimCondition::Kind::Greater},
                                                                             {&r.less, AnimCondition::Kind::Less}};
  // Counting, instead of stopping at the first match, catches a condition with both greater and
  // less (2 found) as well as one with no comparison (0 found).
  int found = 0;
  for (const auto& [value, kind] : kinds)
    if (*value) {
      ++found;
      out.kind = kind;
      out.value = **value;
    }
  if (found != 1) return failAt(ctx, where, "expected exactly one of equals, greater, less");
  return true;
}

// Searches the document, not the states built so far, so a transition may name a state further
// down. The index fits c.states too, as parsing adds one state there per record, in the same
// order.
int stateIndex(const ControllerRecord& doc, const std::string& name) {
  const auto& states = doc.states.list;
  for (std::size_t s = 0; s < states.size(); ++s)
    if (states[s].name == name) return static_cast<int>(s);
  return -1;
}

bool buildTransitions(LoadContext& ctx, const std::vector<TransitionRecord>& in, const std::string& where,
                      const ControllerRecord& doc, const AnimationController& c, std::vector<AnimTransition>& out) {
  return buildEach(ctx, in, where, out,
                   [&](LoadContext& lc, const TransitionRecord& r, const std::string& here, AnimTransition& tr) {
                     bool ok = true;
                     tr.to = stateIndex(doc, r.to);
                     if (tr.to < 0) ok = failAt(lc, here + ".to", "names no state of this controller");
                     auto condition = [&](LoadContext& cc, const ConditionRecord& cr, const std::string& there,
                                          AnimCondition& cond) { return buildCondition(cc, cr, there, c, cond); };
                     // The call stands before `&& ok` so that the conditions are checked even when
                     // the target state is unknown.
                     return buildEach(lc, r.when, here + ".when", tr.when, condition) && ok;
                   });
}

bool buildState(LoadContext& ctx, const StateRecord& r, const ControllerRecord& doc, const AnimationController& c,
                AnimState& s) {
  s.name = r.name;
  s.loop = r.loop;
  const std::string& where = s.name;
  bool ok = buildEach(ctx, r.tracks, where + ".tracks", s.tracks, buildTrack);
  ok = buildEach(ctx, r.events, where + ".events", s.events, buildEvent) && ok;
  // Sorting makes back() the latest event for the length check below; being stable, it keeps
  // events of equal time in document order.
  std::stable_sort(s.events.begin(), s.events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  // The clip runs to its last key or event unless told otherwise.
  for (const auto& t : s.tracks) s.length = std::max(s.length, t.times.back());
  for (const auto& e : s.events) s.length = std::max(s.length, e.time);
  // Keys up to 1.0 and an event at 1.5 give a length of 1.5. An explicit 2.0 extends the clip,
  // while 1.2 is refused because the event would lie beyond the end. Keys are not compared, so an
  // explicit length may end before the last key.
  if (r.length) {
    if (*r.length < 0)
      ok = failAt(ctx, where + ".length", "expected 0 or more seconds");
    else if (!s.events.empty() && s.events.back().time > *r.length)
      ok = failAt(ctx, s.events.back().where + ".time", "the event comes after the end of the clip");
    else
      s.length = *r.length;
  }
  if (s.loop && s.length <= 0) ok = failAt(ctx, where + ".loop", "a looping clip needs a length above 0");
  return buildTransitions(ctx, r.transitions, where + ".transitions", doc, c, s.transitions) && ok;
}

}  // namespace

// On false, `c` may already be partly filled, so the caller must not use it.
bool parseAnimationController(const Value& doc, AnimationController& c, LoadContext& ctx) {
  ControllerRecord r;
  if (!readRecord(doc, r, ctx)) return false;
  for (const auto& [name, start] : r.integers.entries) {
    c.integers.push_back(name);
    c.integerDefaults.push_back(start);
  }
  c.triggers = r.triggers;
  if (r.states.list.empty()) return failAt(ctx, "states", "expected a non-empty array of states");
  bool ok = true;
  for (const StateRecord& sr : r.states.list) {
    // Duplicates are refused because stateIndex finds the first match, so no transition could
    // reach the second.
    for (const auto& earlier : c.states)
      if (earlier.name == sr.name) ok = failAt(ctx, earlier.name, "two states have this name");
    AnimState s;
    ok = buildState(ctx, sr, r, c, s) && ok;
    // Added even when its build failed, which keeps positions equal to those in the document.
    c.states.push_back(std::move(s));
  }
  if (!ok) return false;
  // Without this key, `c.initial` keeps the value it came with.
  if (r.initial) {
    c.initial = stateIndex(r, *r.initial);
    if (c.initial < 0) return failAt(ctx, "initial", "names no state of this controller");
  }
  return buildTransitions(ctx, r.anyState, "anyState", r, c, c.anyState);
}

// The shared reader gets the wording for its messages and a loader, which asks the world's
// AnimationModule for the controller at that path under the data root.
bool FieldTraits<ControllerAsset>::read(const Value& v, ControllerAsset& out, LoadContext& ctx) {
  return readJsonAssetField(v, out.data, ctx, "an animation controller (animations/NAME.json)", "animation controllers",
                            [](World& w, const std::string& path, std::string& error) {
                              return w.module<AnimationModule>().controller(w.dataRoot(), path, error);
                            });
}

}  // namespace tb
