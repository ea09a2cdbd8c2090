#pragma once
// A clip track tied to the live object it moves: the target object, and for
// a field track the component and the reflected field it writes. Bound once
// when the animator is switched on, so that a frame only samples and writes
// (the Value handed to the field is reused, not rebuilt).

#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/core/Handle.h"
#include "engine/core/LoadContext.h"

namespace tb {

struct FieldInfo;
class GameObject;
class Component;

// The object at `path` (child names joined by '/') below `from`; `from`
// itself for an empty path. Null when there is none.
GameObject* findBelow(GameObject& from, const std::string& path);

// Checks a track against the animated object; on a mismatch `error` says why.
bool checkTrack(GameObject& animated, const AnimTrack& track, std::string& error);

class TrackBinding {
 public:
  void bind(GameObject& animated, const AnimTrack& track);
  // Writes the track's value at clip time `t`. `animated` is the object it
  // was bound on, with a live animator (so not removed).
  void apply(const AnimTrack& track, float t, GameObject& animated);

 private:
  // A field track's write through reflection's Value path, for a field that
  // cannot be set from numbers directly (FieldInfo::set).
  [[gnu::noinline]] void writeField(Component& c, const AnimTrack& track, const float* s);

  // The target, unless it is the animated object itself (self_), which the
  // live animator stepping it keeps alive.
  Handle object_;
  bool self_ = false;
  Handle component_;
  const FieldInfo* field_ = nullptr;
  bool direct_ = false;  // field_->set takes the track's numbers
  Value scratch_;
  LoadContext ctx_;  // a field's reader reports into it; a bound field never fails
  // The numbers scratch_ holds now (valid once hasScratch_).
  float inScratch_[4] = {0, 0, 0, 0};
  bool hasScratch_ = false;
  std::size_t key_ = 0;  // the key found at the last apply
  // A rotation track's last angles and their rotation.
  bool hasTurn_ = false;
  Vec3 turnEuler_{0, 0, 0};
  Quat turn_{1, 0, 0, 0};
};

}  // namespace tb
