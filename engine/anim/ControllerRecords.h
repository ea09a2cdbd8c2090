#pragma once
// An animation controller file as it is written (docs/animation-format.md),
// read through record fields: the reader checks each entry's kind and reports
// unknown keys; what depends on other entries (targets and their key widths,
// state and parameter names, times) is checked when the records become an
// AnimationController (parseAnimationController).
//
// Messages name an entry by its state's name rather than its index
// ("Pour.tracks[0].keys[1]"), as a designer finds it in the file.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/FieldTraits.h"

namespace tb {

// [time, value]: the value's kind is checked against the track's target.
struct KeyRecord {
  float time = 0;
  Value value;
};

struct TrackRecord {
  std::string target;
  std::optional<std::string> object;
  std::vector<KeyRecord> keys;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("target", &TrackRecord::target)("object", &TrackRecord::object)("keys", &TrackRecord::keys);
  }
};

struct EventRecord {
  float time = -1;  // absent: below 0, refused
  std::string call;
  std::optional<Value> arg;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("time", &EventRecord::time)("call", &EventRecord::call)("arg", &EventRecord::arg);
  }
};

// One of {"param", "equals"|"greater"|"less"}, {"trigger"} or {"end": true}.
struct ConditionRecord {
  std::optional<std::string> param;
  std::optional<int> equals, greater, less;
  std::optional<std::string> trigger;
  std::optional<bool> end;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("param", &ConditionRecord::param)("equals", &ConditionRecord::equals)("greater", &ConditionRecord::greater)(
        "less", &ConditionRecord::less)("trigger", &ConditionRecord::trigger)("end", &ConditionRecord::end);
  }
};

struct TransitionRecord {
  std::string to;
  std::vector<ConditionRecord> when;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("to", &TransitionRecord::to)("when", &TransitionRecord::when);
  }
};

struct StateRecord {
  std::string name;
  std::optional<float> length;
  bool loop = false;
  std::vector<TrackRecord> tracks;
  std::vector<EventRecord> events;
  std::vector<TransitionRecord> transitions;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("name", &StateRecord::name)("length", &StateRecord::length)("loop", &StateRecord::loop)(
        "tracks", &StateRecord::tracks)("events", &StateRecord::events)("transitions", &StateRecord::transitions);
  }
};

// {"name": starting value, ...} in the file's order.
struct IntegerRecords {
  std::vector<std::pair<std::string, int>> entries;
};

// The states, each read at its own name.
struct StateRecords {
  std::vector<StateRecord> list;
};

struct ControllerRecord {
  IntegerRecords integers;
  std::vector<std::string> triggers;
  std::optional<std::string> initial;
  std::vector<TransitionRecord> anyState;
  StateRecords states;
  static constexpr const char* entryNoun = "key";
  template <class R>
  static void fields(R& r) {
    r("integers", &ControllerRecord::integers)("triggers", &ControllerRecord::triggers)(
        "initial", &ControllerRecord::initial)("anyState", &ControllerRecord::anyState)("states",
                                                                                        &ControllerRecord::states);
  }
};

template <>
struct FieldTraits<KeyRecord> {
  static bool read(const Value& v, KeyRecord& out, LoadContext& ctx);
};

template <>
struct FieldTraits<IntegerRecords> {
  static bool read(const Value& v, IntegerRecords& out, LoadContext& ctx);
};

template <>
struct FieldTraits<StateRecords> {
  static bool read(const Value& v, StateRecords& out, LoadContext& ctx);
};

}  // namespace tb
