#include "engine/anim/AnimationController.h"

#include <algorithm>

#include "engine/anim/AnimationModule.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

namespace tb {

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
  ctx.field = where;
  ctx.fail(what);
  ctx.field.clear();
  return false;
}

bool onlyKeys(LoadContext& ctx, const Value& v, const std::string& where, std::initializer_list<const char*> keys) {
  bool ok = true;
  for (const auto& [k, _] : v.asObject()) {
    bool known = false;
    for (const char* key : keys) known = known || k == key;
    if (!known) ok = failAt(ctx, where, "unknown key '" + k + "'");
  }
  return ok;
}

bool isInteger(const Value& v) { return v.isInt() || (v.isNumber() && v.asDouble() == double(v.asInt())); }

// One key value into `out`; the number of numbers it holds (0 for a bool), or -1.
int readKeyValue(const Value& v, std::vector<float>& out) {
  if (v.isBool()) {
    out.push_back(v.asBool() ? 1.0f : 0.0f);
    return 0;
  }
  if (v.isNumber()) {
    out.push_back(static_cast<float>(v.asDouble()));
    return 1;
  }
  if (!v.isArray() || v.size() < 1 || v.size() > 4) return -1;
  for (const Value& e : v.asArray()) {
    if (!e.isNumber()) return -1;
    out.push_back(static_cast<float>(e.asDouble()));
  }
  return static_cast<int>(v.size());
}

bool readTrack(LoadContext& ctx, const Value& v, const std::string& where, AnimTrack& t) {
  t.where = where;
  if (!v.isObject()) return failAt(ctx, where, "expected a track object {\"target\", \"keys\"}");
  bool ok = onlyKeys(ctx, v, where, {"target", "object", "keys"});
  const Value* target = v.find("target");
  if (!target || !target->isString())
    return failAt(ctx, where + ".target",
                  "expected \"position\", \"rotation\", \"scale\", \"active\" or \"Component.field\"");
  const std::string& name = target->asString();
  std::vector<int> allowed;  // key widths this target takes
  if (name == "position")
    t.target = TrackTarget::Position, allowed = {2, 3};
  else if (name == "rotation")
    t.target = TrackTarget::Rotation, allowed = {1, 3};
  else if (name == "scale")
    t.target = TrackTarget::Scale, allowed = {1, 2, 3};
  else if (name == "active")
    t.target = TrackTarget::Active, allowed = {0};
  else if (auto dot = name.find('.'); dot != std::string::npos && dot > 0 && dot + 1 < name.size()) {
    t.target = TrackTarget::Field;
    t.component = name.substr(0, dot);
    t.field = name.substr(dot + 1);
    allowed = {0, 1, 2, 3, 4};  // the field's own kind is checked against the object
  } else {
    return failAt(ctx, where + ".target",
                  "unknown target '" + name + "' (expected position, rotation, scale, active or Component.field)");
  }
  if (const Value* o = v.find("object")) {
    if (!o->isString() || o->asString().empty() || o->asString().front() == '/' || o->asString().back() == '/')
      ok = failAt(ctx, where + ".object", "expected a path of child names (\"Body/Arm\")");
    else
      t.object = o->asString();
  }
  const Value* keys = v.find("keys");
  if (!keys || !keys->isArray() || keys->size() == 0)
    return failAt(ctx, where + ".keys", "expected a non-empty array of [time, value]");
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const Value& k = keys->asArray()[i];
    const std::string at = where + ".keys[" + std::to_string(i) + "]";
    if (!k.isArray() || k.size() != 2 || !k.asArray()[0].isNumber()) {
      ok = failAt(ctx, at, "expected [time, value]");
      continue;
    }
    const float time = static_cast<float>(k.asArray()[0].asDouble());
    if (time < 0 || (!t.times.empty() && time < t.times.back()))
      ok = failAt(ctx, at, "key times must start at 0 or later and never go back");
    const int width = readKeyValue(k.asArray()[1], t.values);
    if (width < 0 || std::find(allowed.begin(), allowed.end(), width) == allowed.end()) {
      ok = failAt(ctx, at, "this value does not fit a '" + name + "' track");
      continue;
    }
    if (i == 0)
      t.width = width;
    else if (width != t.width)
      ok = failAt(ctx, at, "every key of a track holds the same kind of value");
    t.times.push_back(time);
  }
  return ok;
}

bool readEvent(LoadContext& ctx, const Value& v, const std::string& where, AnimEvent& e) {
  e.where = where;
  if (!v.isObject()) return failAt(ctx, where, "expected an event object {\"time\", \"call\"}");
  bool ok = onlyKeys(ctx, v, where, {"time", "call", "arg"});
  const Value* time = v.find("time");
  if (!time || !time->isNumber() || time->asDouble() < 0)
    ok = failAt(ctx, where + ".time", "expected a time of 0 or more seconds");
  else
    e.time = static_cast<float>(time->asDouble());
  const Value* call = v.find("call");
  if (!call || !call->isString() || call->asString().empty())
    ok = failAt(ctx, where + ".call", "expected the name of an operation");
  else
    e.call = call->asString();
  if (const Value* arg = v.find("arg")) {
    if (arg->isArray() || arg->isObject() || arg->isNull())
      ok = failAt(ctx, where + ".arg", "expected a bool, a number or a text");
    else
      e.arg = *arg;
  }
  return ok;
}

bool readCondition(LoadContext& ctx, const Value& v, const std::string& where, const AnimationController& c,
                   AnimCondition& out) {
  if (!v.isObject())
    return failAt(ctx, where,
                  "expected {\"param\", \"equals\"|\"greater\"|\"less\"}, {\"trigger\"} or {\"end\": true}");
  if (const Value* t = v.find("trigger")) {
    out.kind = AnimCondition::Kind::Trigger;
    out.parameter = t->isString() ? c.triggerIndex(t->asString()) : -1;
    if (out.parameter < 0) return failAt(ctx, where + ".trigger", "names no trigger of this controller");
    return onlyKeys(ctx, v, where, {"trigger"});
  }
  if (const Value* e = v.find("end")) {
    out.kind = AnimCondition::Kind::End;
    if (!e->isBool() || !e->asBool()) return failAt(ctx, where + ".end", "expected true");
    return onlyKeys(ctx, v, where, {"end"});
  }
  const Value* p = v.find("param");
  out.parameter = p && p->isString() ? c.integerIndex(p->asString()) : -1;
  if (out.parameter < 0) return failAt(ctx, where + ".param", "names no integer parameter of this controller");
  bool ok = onlyKeys(ctx, v, where, {"param", "equals", "greater", "less"});
  int found = 0;
  const std::pair<const char*, AnimCondition::Kind> kinds[] = {{"equals", AnimCondition::Kind::Equals},
                                                               {"greater", AnimCondition::Kind::Greater},
                                                               {"less", AnimCondition::Kind::Less}};
  for (const auto& [key, kind] : kinds)
    if (const Value* n = v.find(key)) {
      ++found;
      out.kind = kind;
      if (!isInteger(*n))
        ok = failAt(ctx, where + "." + key, "expected an integer");
      else
        out.value = static_cast<int>(n->asInt());
    }
  if (found != 1) ok = failAt(ctx, where, "expected exactly one of equals, greater, less");
  return ok;
}

bool readTransitions(LoadContext& ctx, const Value* v, const std::string& where, const Value& statesDoc,
                     AnimationController& c, std::vector<AnimTransition>& out) {
  if (!v) return true;
  if (!v->isArray()) return failAt(ctx, where, "expected an array of transitions");
  bool ok = true;
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Value& t = v->asArray()[i];
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!t.isObject()) {
      ok = failAt(ctx, at, "expected {\"to\": state, \"when\": [conditions]}");
      continue;
    }
    ok = onlyKeys(ctx, t, at, {"to", "when"}) && ok;
    AnimTransition tr;
    tr.to = -1;
    if (const Value* to = t.find("to"); to && to->isString())
      for (std::size_t s = 0; s < statesDoc.size(); ++s)
        if (const Value* n = statesDoc.asArray()[s].find("name"); n && *n == *to) tr.to = static_cast<int>(s);
    if (tr.to < 0) ok = failAt(ctx, at + ".to", "names no state of this controller");
    if (const Value* when = t.find("when")) {
      if (!when->isArray())
        ok = failAt(ctx, at + ".when", "expected an array of conditions");
      else
        for (std::size_t k = 0; k < when->size(); ++k) {
          AnimCondition cond;
          ok = readCondition(ctx, when->asArray()[k], at + ".when[" + std::to_string(k) + "]", c, cond) && ok;
          tr.when.push_back(cond);
        }
    }
    out.push_back(std::move(tr));
  }
  return ok;
}

bool readState(LoadContext& ctx, const Value& v, const Value& statesDoc, AnimationController& c, AnimState& s) {
  const std::string& where = s.name;
  bool ok = onlyKeys(ctx, v, where, {"name", "length", "loop", "tracks", "events", "transitions"});
  if (const Value* loop = v.find("loop")) {
    if (!loop->isBool())
      ok = failAt(ctx, where + ".loop", "expected true or false");
    else
      s.loop = loop->asBool();
  }
  if (const Value* tracks = v.find("tracks")) {
    if (!tracks->isArray())
      ok = failAt(ctx, where + ".tracks", "expected an array of tracks");
    else
      for (std::size_t i = 0; i < tracks->size(); ++i) {
        AnimTrack t;
        if (readTrack(ctx, tracks->asArray()[i], where + ".tracks[" + std::to_string(i) + "]", t))
          s.tracks.push_back(std::move(t));
        else
          ok = false;
      }
  }
  if (const Value* events = v.find("events")) {
    if (!events->isArray())
      ok = failAt(ctx, where + ".events", "expected an array of events");
    else
      for (std::size_t i = 0; i < events->size(); ++i) {
        AnimEvent e;
        if (readEvent(ctx, events->asArray()[i], where + ".events[" + std::to_string(i) + "]", e))
          s.events.push_back(std::move(e));
        else
          ok = false;
      }
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
  }
  // The clip runs to its last key or event unless told otherwise.
  for (const auto& t : s.tracks) s.length = std::max(s.length, t.times.back());
  for (const auto& e : s.events) s.length = std::max(s.length, e.time);
  if (const Value* len = v.find("length")) {
    if (!len->isNumber() || len->asDouble() < 0)
      ok = failAt(ctx, where + ".length", "expected 0 or more seconds");
    else if (!s.events.empty() && s.events.back().time > len->asDouble())
      ok = failAt(ctx, s.events.back().where + ".time", "the event comes after the end of the clip");
    else
      s.length = static_cast<float>(len->asDouble());
  }
  if (s.loop && s.length <= 0) ok = failAt(ctx, where + ".loop", "a looping clip needs a length above 0");
  return readTransitions(ctx, v.find("transitions"), where + ".transitions", statesDoc, c, s.transitions) && ok;
}

}  // namespace

bool parseAnimationController(const Value& doc, AnimationController& c, LoadContext& ctx) {
  if (!doc.isObject()) return failAt(ctx, "", "expected a controller object {\"states\": [...]}");
  bool ok = onlyKeys(ctx, doc, "", {"integers", "triggers", "initial", "anyState", "states"});
  if (const Value* ints = doc.find("integers")) {
    if (!ints->isObject())
      ok = failAt(ctx, "integers", "expected {\"name\": default value}");
    else
      for (const auto& [name, def] : ints->asObject()) {
        if (!isInteger(def)) ok = failAt(ctx, "integers." + name, "expected an integer");
        c.integers.push_back(name);
        c.integerDefaults.push_back(isInteger(def) ? static_cast<int>(def.asInt()) : 0);
      }
  }
  if (const Value* trig = doc.find("triggers")) {
    if (!trig->isArray())
      ok = failAt(ctx, "triggers", "expected an array of names");
    else
      for (const Value& t : trig->asArray()) {
        if (!t.isString())
          ok = failAt(ctx, "triggers", "expected an array of names");
        else
          c.triggers.push_back(t.asString());
      }
  }
  const Value* states = doc.find("states");
  if (!states || !states->isArray() || states->size() == 0)
    return failAt(ctx, "states", "expected a non-empty array of states");
  for (std::size_t i = 0; i < states->size(); ++i) {
    const Value& sv = states->asArray()[i];
    const Value* name = sv.find("name");
    if (!sv.isObject() || !name || !name->isString() || name->asString().empty()) {
      ok = failAt(ctx, "states[" + std::to_string(i) + "]", "expected a state object with a \"name\"");
      continue;
    }
    for (const auto& earlier : c.states)
      if (earlier.name == name->asString()) ok = failAt(ctx, earlier.name, "two states have this name");
    AnimState s;
    s.name = name->asString();
    ok = readState(ctx, sv, *states, c, s) && ok;
    c.states.push_back(std::move(s));
  }
  if (!ok) return false;
  if (const Value* initial = doc.find("initial")) {
    c.initial = -1;
    for (std::size_t i = 0; i < c.states.size(); ++i)
      if (initial->isString() && c.states[i].name == initial->asString()) c.initial = static_cast<int>(i);
    if (c.initial < 0) return failAt(ctx, "initial", "names no state of this controller");
  }
  return readTransitions(ctx, doc.find("anyState"), "anyState", *states, c, c.anyState);
}

bool FieldTraits<ControllerAsset>::read(const Value& v, ControllerAsset& out, LoadContext& ctx) {
  if (v.isNull()) {
    out.data.reset();
    return true;
  }
  AssetPath asset;
  if (!FieldTraits<AssetPath>::read(v, asset, ctx)) return false;
  if (!asset.path.ends_with(".json")) return ctx.fail("expected an animation controller (animations/NAME.json)");
  if (!ctx.world) return ctx.fail("animation controllers need a world to load into");
  std::string error;
  out.data = ctx.world->module<AnimationModule>().controller(ctx.world->dataRoot(), asset.path, error);
  return out.data != nullptr || ctx.fail(error);
}

}  // namespace tb
