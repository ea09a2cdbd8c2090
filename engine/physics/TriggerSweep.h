#pragma once
// Box2D finds sensor overlaps only at the end of a step, so a fast body could
// pass through a thin trigger between two steps unseen. The sweep notes the
// poses of the moving dynamic bodies before the step and, after it, sweeps
// each fixture that travelled far compared with its own size against the
// fixtures in its path, recording a trigger contact (into the ContactBuffer)
// for every trigger it crossed without touching it at either end of the step.

#include <box2d/b2_body.h>
#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <cstddef>
#include <utility>
#include <vector>

class b2Fixture;
class b2World;

namespace tb {

class ContactBuffer;

class TriggerSweep : public b2QueryCallback {
 public:
  // Before the step: forgets the last step's poses.
  void clear() { count_ = 0; }
  // Before the step: notes where each body (bodyOf(item) of every item) starts
  // when it can move at all, in place of the last step's poses. The notes are
  // written straight into room made for all of them.
  template <class Items, class BodyOf>
  void captureAll(const Items& items, BodyOf bodyOf) {
    if (room_ < items.size()) {
      before_.resize(items.size());
      room_ = items.size();
    }
    Before* out = before_.data();
    for (const auto& item : items) {
      b2Body* body = bodyOf(item);
      if (body->GetType() == b2_dynamicBody && body->IsAwake() && body->GetFixtureList())
        *out++ = {body, body->GetWorldCenter(), body->GetAngle()};
    }
    count_ = static_cast<std::size_t>(out - before_.data());
  }
  // After the step: records the trigger contacts the noted bodies passed.
  // `filter` decides which fixture pairs may meet (the layers).
  void sweep(b2World& world, b2ContactFilter& filter, ContactBuffer& out);

 private:
  bool ReportFixture(b2Fixture* f) override;

  struct Before {
    b2Body* body;
    b2Vec2 center;
    float angle;
  };
  std::vector<Before> before_;  // the first count_ are this step's
  std::size_t count_ = 0;
  std::size_t room_ = 0;           // before_.size(), kept to spare the division by its element's size
  std::vector<b2Fixture*> found_;  // the current query's answers
  std::vector<std::pair<const b2Fixture*, const b2Fixture*>> swept_;  // pairs recorded this step
};

}  // namespace tb
