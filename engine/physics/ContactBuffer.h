#pragma once
// The contacts that began during a physics step. Box2D's callbacks (and the
// trigger sweep) only record them here; after the step they are handed to the
// components of both colliders' objects, outside Box2D, so that a hook may
// create, move and remove anything.
//
// A recorded side is identified by its collider's handle and epoch: a collider
// switched off or removed before the dispatch takes part in nothing.

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"

class b2Contact;
class b2Fixture;

namespace tb {

class World;

class ContactBuffer : public b2ContactListener {
 public:
  // Box2D: a contact began inside the step.
  void BeginContact(b2Contact* contact) override;

  // A contact between two fixtures (a normal from a toward b; zero for triggers).
  void record(b2Fixture* a, b2Fixture* b, bool trigger, Vec2 point, Vec2 normal);
  // Tells both sides of every recorded contact, in the order they began, and empties the buffer.
  void dispatch(World& world);
  // Drops what was recorded (the scene goes away).
  void clear() { pending_.clear(); }

 private:
  struct Pending {
    Handle a, b;
    std::uint32_t epochA = 0, epochB = 0;
    bool trigger = false;
    Vec2 point{0, 0};
    Vec2 normal{0, 0};  // from a toward b
    Vec2 velocityA{0, 0}, velocityB{0, 0};
    std::string tagA, tagB;
  };

  std::vector<Pending> pending_;
  std::vector<Pending> dispatching_;  // kept for its capacity
};

}  // namespace tb
