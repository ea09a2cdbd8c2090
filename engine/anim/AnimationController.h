#pragma once
// An animation controller asset (assets/animations/NAME.json): integer
// parameters and triggers, states that each play one clip (keyframed tracks
// and events), and transitions between states on conditions. The format is
// described in docs/animation-format.md. Parsed once per world and shared by
// every Animator that names it; nothing here refers to a live object.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"
#include "engine/core/FieldTraits.h"

namespace tb {

enum class TrackTarget { Position, Rotation, Scale, Active, Field };
// The targets a file names by a word; a Field target is written "Component.field".
inline std::span<const char* const> enumNames(TrackTarget*) {
  static const char* const names[] = {"position", "rotation", "scale", "active"};
  return names;
}

struct AnimTrack {
  TrackTarget target = TrackTarget::Position;
  std::string object;     // path below the animated object ("Body/Arm"); empty: the object itself
  std::string component;  // Field tracks: "SpriteRenderer" of "SpriteRenderer.color"
  std::string field;      // Field tracks: "color"
  int width = 1;          // numbers per key; 0: a bool, held from key to key
  std::vector<float> times;
  std::vector<float> values;  // `width` per key (max(width, 1) for bools, as 0 or 1)
  std::string where;          // "Menu.tracks[1]", for messages
};

struct AnimEvent {
  float time = 0;
  std::string call;  // an operation of a component of the animated object
  Value arg;         // null: no argument
  std::string where;
};

struct AnimCondition {
  enum class Kind { Equals, Greater, Less, Trigger, End };
  Kind kind = Kind::End;
  int parameter = -1;  // index into integers or triggers
  int value = 0;
};

struct AnimTransition {
  int to = 0;
  std::vector<AnimCondition> when;  // all must hold; none: taken at once
};

struct AnimState {
  std::string name;
  float length = 0;  // seconds; the end-of-clip condition holds once the state has run this long
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // by time
  std::vector<AnimTransition> transitions;
};

struct AnimationController {
  std::string asset;  // "animations/camera.json"
  std::vector<std::string> integers;
  std::vector<int> integerDefaults;
  std::vector<std::string> triggers;
  std::vector<AnimState> states;
  int initial = 0;
  // Checked before the current state's own transitions, from any state.
  std::vector<AnimTransition> anyState;

  int integerIndex(std::string_view name) const;
  int triggerIndex(std::string_view name) const;
};

// Reads a controller document; errors go to ctx as "file: where: what".
bool parseAnimationController(const Value& doc, AnimationController& out, LoadContext& ctx);

// A controller as a component field: its asset path in scene data; reading
// the field parses the controller (once per world, see AnimationModule).
struct ControllerAsset {
  std::shared_ptr<const AnimationController> data;
};

template <>
struct FieldTraits<ControllerAsset> {
  static bool read(const Value& v, ControllerAsset& out, LoadContext& ctx);
  static Value write(const ControllerAsset& c) { return c.data ? Value(c.data->asset) : Value(); }
};

}  // namespace tb
