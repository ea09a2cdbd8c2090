#pragma once
// Builds a collider's Box2D fixtures on its anchor body (its own body's, or
// its own static one) from the collider's outline: points go from the
// object's local units, scale and offset included, into the anchor body's
// frame; concave outlines become convex pieces, polylines edges or chains.
// A shape that cannot be built (degenerate at this scale) builds nothing and
// logs once per collider until it is built again.

#include <box2d/b2_math.h>

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collider2D.h"

namespace tb {

class FixtureBuilder {
 public:
  // Needs the collider's anchor body and object set (see PhysicsModule::attach).
  void build(Collider2D& c);
  // The built fixtures take the shapes the collider has now on the same
  // anchor (a scale or a placement changed), in place: their contacts stay,
  // so that what they touch does not begin again. False when the shapes no
  // longer match the fixtures one for one (their number or kinds changed, a
  // chain, a shape that cannot be made): then some may have changed, and the
  // collider is to be built anew. The anchor's proxies and mass are the
  // caller's to bring up to date.
  bool reshape(Collider2D& c);
  void destroy(Collider2D& c);
  // The collider's built fixtures become sensors, or stop being ones, as its
  // trigger flag now says.
  void applyTrigger(Collider2D& c);
  // How many colliders have built fixtures that are sensors. With none, no
  // pair of fixtures can make a trigger contact (the trigger sweep has
  // nothing to look for).
  std::size_t sensorColliders() const { return sensorColliders_; }

 private:
  // The collider's shapes in its anchor body's frame, each handed to `use`
  // in order; false, with `error` set, when one cannot be made (those before
  // it were handed on).
  template <class Use>
  bool make(Collider2D& c, Use&& use, std::string& error);

  // Kept by build, destroy and applyTrigger, the only writers of a
  // collider's fixtures and applied trigger flag.
  std::size_t sensorColliders_ = 0;
  // Scratch lists, kept for their capacity.
  std::vector<ColliderShape> shapes_;
  std::vector<std::vector<Vec2>> pieces_;
  std::vector<Vec2> points_;
  std::vector<b2Vec2> line_;
};

}  // namespace tb
