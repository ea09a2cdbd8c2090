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

#include <utility>
#include <vector>

class b2Fixture;
class b2World;

namespace tb {

class ContactBuffer;

class TriggerSweep : public b2QueryCallback {
 public:
  // Before the step: forgets the last step's poses.
  void clear() { before_.clear(); }
  // Before the step: notes where `body` starts when it can move at all.
  void capture(b2Body* body) {
    if (body->GetType() == b2_dynamicBody && body->IsAwake() && body->GetFixtureList())
      before_.push_back({body, body->GetWorldCenter(), body->GetAngle()});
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
  std::vector<Before> before_;
  std::vector<b2Fixture*> found_;                                     // the current query's answers
  std::vector<std::pair<const b2Fixture*, const b2Fixture*>> swept_;  // pairs recorded this step
};

}  // namespace tb
