#pragma once
// The physics module: one Box2D world per app, stepped in the frame's fixed
// steps (0.02 s of scaled time; none while the time scale is 0). Each step:
//   1. sync: bodies, colliders and joints pick up what game code changed
//      (transforms, layers, trigger flags, body settings, connected bodies);
//   2. the Box2D step;
//   3. a sweep of fast dynamic bodies against triggers, which Box2D checks
//      only at the end of a step, so a thin trigger is never passed
//      (TriggerSweep);
//   4. write-back of the moved bodies' poses into their transforms;
//   5. dispatch of the contacts that began in the step, buffered from Box2D's
//      callbacks, to the colliders' objects: hooks may create and remove
//      anything, as nothing runs inside Box2D (ContactBuffer).
// Colliders' shapes are built by FixtureBuilder.
// Box2D reports no contact between two bodies that are both static or
// kinematic; scenes give a moving trigger a dynamic body (gravity scale 0).
//
// Components register themselves from onEnable and leave from onDisable.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/physics/PhysicsSettings.h"

class b2Body;
class b2World;

namespace tb {

class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;

class PhysicsModule : public Module {
 public:
  PhysicsModule();
  ~PhysicsModule() override;

  void fixedStep(World& world, float dt) override;
  void sceneUnloading(World&) override;

  // The settings in force: the current scene's "physics" block unless set here.
  const PhysicsSettings& settings() { return settingsRead_ || settingsFixed_ ? settings_ : readSettings(); }
  void setSettings(const PhysicsSettings& s);

  std::uint64_t stepCount() const { return steps_; }
  // For the benchmark: the Box2D world itself.
  b2World& box2d() { return *world_; }

  // ---- for the physics components
  void add(Rigidbody2D& body);
  void remove(Rigidbody2D& body);
  void add(Collider2D& collider);
  void remove(Collider2D& collider);
  void add(Joint2D& joint);
  void remove(Joint2D& joint);
  b2Body* ground() { return ground_; }

  struct Impl;  // the layer filter, the contact buffer, the sweep and the fixture builder (in the .cpp)

 private:
  template <class T>
  static void eraseIndexed(std::vector<T*>& list, T& item);
  const PhysicsSettings& readSettings();
  void syncBodies(float dt);
  void syncColliders();
  void syncJoints();
  void writeBack();
  void sortByDepth();

  void createBody(Rigidbody2D& rb);
  void destroyBody(Rigidbody2D& rb);
  void applyMass(Rigidbody2D& rb);
  void detach(Collider2D& c);
  void attach(Collider2D& c);
  // The collider's shapes changed on the same anchor (a scale, a child's
  // placement): its fixtures take them in place, or it is attached anew.
  void reshape(Collider2D& c);
  void releaseJoint(Joint2D& j);
  void releaseJointsOf(b2Body* body);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Impl> impl_;
  b2Body* ground_ = nullptr;
  PhysicsSettings settings_;
  bool settingsRead_ = false;
  bool settingsFixed_ = false;  // set by code: scene blocks no longer apply
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Joint2D*> joints_;
  bool bodiesChanged_ = false;  // every collider looks for its body again
  bool depthOrderStale_ = true;
  std::vector<std::pair<int, Rigidbody2D*>> writeOrder_;  // every body, parents first
  std::vector<std::pair<int, Rigidbody2D*>> sortScratch_;
  std::uint64_t depthEpoch_ = 0;  // the hierarchy epoch writeOrder_'s depths hold for
  std::uint64_t steps_ = 0;
};

}  // namespace tb
