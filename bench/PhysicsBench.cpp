// The physics phase of a juice-like scene: 40 turning clusters of 4 hinged
// fruit (200 dynamic bodies, 200 hinges with motors, 160 triggers) over 50
// static colliders, against the bare Box2D step of the same world.
// ratio = physics phase (sync, step, sweep, write-back, dispatch) ÷ b2World::Step
// (goal ≤ 1.3).

#include <box2d/box2d.h>

#include <cstdio>
#include <string>

#include "bench/BenchUtil.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PhysicsModule.h"

// Builds the scene, lets it run for ten steps, then times the engine's fixedStep and the bare
// b2World::Step on the same world, so both sides carry the same bodies, hinges and colliders.
int main(int argc, char** argv) {
  using namespace tb;
  const bool quick = bench::quickMode(argc, argv);
  const int iterations = quick ? 200 : 1000;
  const int trials = quick ? 9 : 21;
  Log::setEcho(false);

  World world;
  PhysicsModule& physics = world.module<PhysicsModule>();
  int dynamicBodies = 0;
  for (int c = 0; c < 40; ++c) {
    GameObject& cluster = world.createObject("Cluster" + std::to_string(c));
    // Clusters stand in rows of eight, 4 apart: c = 13 gives column 5, row 1, so (20, 4).
    cluster.transform().setPosition({static_cast<float>(c % 8) * 4.0f, static_cast<float>(c / 8) * 4.0f, 0});
    auto* body = cluster.addComponent<Rigidbody2D>();
    body->mass = 5;
    cluster.addComponent<CircleCollider2D>()->radius = 0.4f;
    auto* hinge = cluster.addComponent<HingeJoint2D>();
    hinge->useMotor = true;
    // The sign alternates, so neighbours in a row are driven in opposite directions.
    hinge->motor = {c % 2 ? 120.0f : -150.0f, 100000};
    ++dynamicBodies;
    for (int i = 0; i < 4; ++i) {
      GameObject& fruit = world.createObject("Fruit", &cluster);
      fruit.setTag("Fruits");
      // A quarter turn per fruit: i = 1 lands at about (0, 1.2) from the cluster's centre.
      const float a = static_cast<float>(i) * 1.5707963f;
      fruit.transform().setLocalPosition({1.2f * std::cos(a), 1.2f * std::sin(a), 0});
      fruit.addComponent<Rigidbody2D>();
      auto* trigger = fruit.addComponent<CircleCollider2D>();
      trigger->radius = 0.35f;
      trigger->isTrigger = true;
      auto* pin = fruit.addComponent<HingeJoint2D>();
      pin->connectedBody = body;
      pin->useMotor = true;
      // The four motor speeds are -45, -15, 15 and 45, so the fruit of one cluster turn
      // differently.
      pin->motor = {static_cast<float>(30 * i - 45), 1000};
      ++dynamicBodies;
    }
  }
  for (int s = 0; s < 50; ++s) {
    GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({static_cast<float>(s) * 0.8f - 4, -6, 0});
    auto* box = wall.addComponent<BoxCollider2D>();
    box->size = {0.7f, 0.5f};
    // Walls 0, 5, 10 and so on become triggers, 10 of the 50.
    box->isTrigger = s % 5 == 0;
  }
  for (int i = 0; i < 10; ++i) physics.fixedStep(world, Time::fixedDeltaTime);  // settle and build

  double phase = 0, bare = 0;
  // The second round overwrites the first round's figures, so only its medians are reported and
  // the first serves as a warm-up.
  for (int round = 0; round < 2; ++round) {  // alternate, so neither side owns a warmer state
    phase = bench::nsPerCall([&] { physics.fixedStep(world, Time::fixedDeltaTime); }, iterations, trials);
    // This moves the engine's own world on, outside fixedStep, with 8 velocity and 3 position
    // iterations. The next round's fixedStep calls carry on from where these steps leave the
    // bodies.
    bare = bench::nsPerCall([&] { physics.box2d().Step(Time::fixedDeltaTime, 8, 3); }, iterations, trials);
  }
  std::printf("bodies: %d dynamic, %d colliders\n", dynamicBodies, physics.box2d().GetBodyCount());
  std::printf("physics phase: %.1f us per step\n", phase / 1000);
  std::printf("bare b2World::Step: %.1f us per step\n", bare / 1000);
  // A ratio of 1.3 means the engine's work around the step costs 30% of the bare step. The times
  // are nanoseconds divided by 1000, hence microseconds.
  bench::printResult({{"ratio", phase / bare}, {"phase_us", phase / 1000}, {"step_us", bare / 1000}});
  return 0;
}
