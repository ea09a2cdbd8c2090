#include "engine/anim/TrackBinding.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace tb {

namespace {

Component* fieldOwner(GameObject& o, const AnimTrack& t, const FieldInfo*& field) {
  for (const auto& c : o.components())
    if (c->type().name == t.component)
      if ((field = c->type().findField(t.field))) return c.get();
  field = nullptr;
  return nullptr;
}

// How many numbers a field's value holds: 0 for a bool, -1 when it is no
// number, bool or short vector.
int widthOf(const Value& v) {
  if (v.isBool()) return 0;
  if (v.isNumber()) return 1;
  if (!v.isArray() || v.size() < 1 || v.size() > 4) return -1;
  for (const Value& e : v.asArray())
    if (!e.isNumber()) return -1;
  return static_cast<int>(v.size());
}

}  // namespace

GameObject* findBelow(GameObject& from, const std::string& path) {
  GameObject* at = &from;
  std::size_t start = 0;
  while (at && start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view name(path.data() + start, end - start);
    GameObject* next = nullptr;
    for (std::size_t i = 0; i < at->childCount() && !next; ++i)
      if (at->child(i)->name() == name) next = at->child(i);
    at = next;
    start = end + 1;
  }
  return at;
}

bool checkTrack(GameObject& animated, const AnimTrack& track, std::string& error) {
  GameObject* target = findBelow(animated, track.object);
  if (!target) {
    error = "no object '" + track.object + "' below this object";
    return false;
  }
  if (track.target != TrackTarget::Field) return true;
  const FieldInfo* field = nullptr;
  Component* owner = fieldOwner(*target, track, field);
  if (!owner) {
    error = "'" + target->name() + "' has no " + track.component + " with a field '" + track.field + "'";
    return false;
  }
  const int width = widthOf(field->write(*owner));
  if (width != track.width) {
    error = track.component + "." + track.field + " holds " +
            (width < 0    ? std::string("no number, bool or vector")
             : width == 0 ? std::string("a bool")
                          : std::to_string(width) + " number(s)") +
            ", the keys " + (track.width == 0 ? std::string("a bool") : std::to_string(track.width) + " number(s)");
    return false;
  }
  return true;
}

void TrackBinding::bind(GameObject& animated, const AnimTrack& track) {
  GameObject* target = findBelow(animated, track.object);
  self_ = target == &animated;
  object_ = target ? target->handle() : Handle{};
  component_ = {};
  field_ = nullptr;
  direct_ = false;
  hasScratch_ = false;
  if (!target || track.target != TrackTarget::Field) return;
  if (Component* owner = fieldOwner(*target, track, field_)) component_ = owner->handle();
  direct_ = field_ && field_->set && numbersOf(field_->kind) == track.width;
  if (direct_) return;
  if (track.width == 0)
    scratch_ = false;
  else if (track.width == 1)
    scratch_ = 0.0;
  else {
    scratch_ = Value::array();
    for (int i = 0; i < track.width; ++i) scratch_.push(0.0);
  }
}

void TrackBinding::apply(const AnimTrack& track, float t, GameObject& animated) {
  World& world = animated.world();
  GameObject* o = self_ ? &animated : world.object(object_);
  if (!o) return;
  const int n = std::max(track.width, 1);
  const float* times = track.times.data();
  const std::size_t keys = track.times.size();
  // The last key at or before t; before the first key the first value holds.
  // Clip time mostly moves forward by a frame: the search starts at the key
  // found last time and walks back only when the clip wrapped or restarted.
  std::size_t i = key_;
  if (i >= keys || times[i] > t) i = 0;
  while (i + 1 < keys && times[i + 1] <= t) ++i;
  key_ = i;
  const float* a = track.values.data() + i * static_cast<std::size_t>(n);
  float s[4] = {0, 0, 0, 0};
  // Unrolled for the 1 to 4 numbers a key holds.
  if (track.width == 0 || i + 1 >= keys || t <= times[i]) {
    s[0] = a[0];
    if (n > 1) s[1] = a[1];
    if (n > 2) s[2] = a[2];
    if (n > 3) s[3] = a[3];
  } else {
    const float* b = a + n;
    const float u = (t - times[i]) / (times[i + 1] - times[i]);
    s[0] = a[0] + (b[0] - a[0]) * u;
    if (n > 1) s[1] = a[1] + (b[1] - a[1]) * u;
    if (n > 2) s[2] = a[2] + (b[2] - a[2]) * u;
    if (n > 3) s[3] = a[3] + (b[3] - a[3]) * u;
  }
  Transform& tr = o->transform();
  switch (track.target) {
    case TrackTarget::Position: {
      const Vec3 p = tr.localPosition();
      const Vec3 next(s[0], s[1], track.width == 3 ? s[2] : p.z);
      if (next != p) tr.setLocalPosition(next);
      break;
    }
    case TrackTarget::Rotation: {
      const Vec3 euler = track.width == 3 ? Vec3(s[0], s[1], s[2]) : Vec3(0, 0, s[0]);
      // A held or repeated angle reuses its rotation rather than its sines
      // (compared bit for bit: -0 and 0 make rotations that differ in sign).
      if (!hasTurn_ || std::memcmp(&euler, &turnEuler_, sizeof euler) != 0) {
        turn_ = quatFromEuler(euler);
        turnEuler_ = euler;
        hasTurn_ = true;
      }
      if (turn_ != tr.localRotation()) tr.setLocalRotation(turn_);
      break;
    }
    case TrackTarget::Scale: {
      const Vec3 c = tr.localScale();
      const Vec3 next = track.width == 1 ? Vec3(s[0]) : Vec3(s[0], s[1], track.width == 3 ? s[2] : c.z);
      if (next != c) tr.setLocalScale(next);
      break;
    }
    case TrackTarget::Active:
      if (o->activeSelf() != (s[0] != 0)) o->setActive(s[0] != 0);
      break;
    case TrackTarget::Field:
      if (Component* c = field_ ? world.component(component_) : nullptr) {
        if (direct_)
          field_->set(*c, *field_, s);
        else
          writeField(*c, track, s);
      }
      break;
  }
}

void TrackBinding::writeField(Component& c, const AnimTrack& track, const float* s) {
  const int n = std::max(track.width, 1);
  // Doubles, not Value(float): a float widens exactly and reads back the
  // same, without the decimal round trip Value(float) makes for dumps.
  // Only the numbers that changed are put in (a held key changes none;
  // compared bit for bit, as -0 and 0 widen to different doubles).
  if (track.width == 0) {
    if (!hasScratch_ || (s[0] != 0) != (inScratch_[0] != 0)) scratch_ = s[0] != 0;
  } else if (track.width == 1) {
    if (!hasScratch_ || std::memcmp(&s[0], &inScratch_[0], sizeof(float)) != 0) scratch_ = static_cast<double>(s[0]);
  } else {
    for (int k = 0; k < n; ++k)
      if (!hasScratch_ || std::memcmp(&s[k], &inScratch_[k], sizeof(float)) != 0)
        scratch_.asArray()[static_cast<std::size_t>(k)] = static_cast<double>(s[k]);
  }
  std::memcpy(inScratch_, s, sizeof inScratch_);
  hasScratch_ = true;
  field_->read(c, scratch_, ctx_);
  ctx_.errors.clear();
}

}  // namespace tb
