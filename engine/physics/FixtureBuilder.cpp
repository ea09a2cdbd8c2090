#include "engine/physics/FixtureBuilder.h"

#include <box2d/box2d.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Box2DMath.h"
#include "engine/physics/Outline.h"

namespace tb {

void FixtureBuilder::destroy(Collider2D& c) {
  if (c.appliedTrigger_ && !c.fixtures_.empty()) --sensorColliders_;
  for (b2Fixture* f : c.fixtures_) c.anchor_->DestroyFixture(f);
  c.fixtures_.clear();
}

void FixtureBuilder::applyTrigger(Collider2D& c) {
  if (c.appliedTrigger_ == c.isTrigger) return;
  c.appliedTrigger_ = c.isTrigger;
  if (c.fixtures_.empty()) return;
  if (c.isTrigger)
    ++sensorColliders_;
  else
    --sensorColliders_;
  for (b2Fixture* f : c.fixtures_) f->SetSensor(c.isTrigger);
}

template <class Use>
bool FixtureBuilder::make(Collider2D& c, Use&& use, std::string& error) {
  shapes_.clear();
  if (!c.shapes(shapes_, error)) return false;
  // Local units to the anchor body's frame: the object's full transform
  // (scale included) relative to the body's position and turn.
  const Transform& a = c.anchorObject_->transform();
  const Vec3 ap = a.position();
  const glm::mat4 bodyPose = glm::translate(glm::mat4(1.0f), Vec3(ap.x, ap.y, 0)) * glm::mat4_cast(turnZ(angleOf(a)));
  const glm::mat4 m = glm::inverse(bodyPose) * c.transform().localToWorld();
  auto map = [&](Vec2 p) {
    glm::vec4 r = m * glm::vec4(p.x + c.offset.x, p.y + c.offset.y, 0, 1);
    return b2Vec2(r.x, r.y);
  };
  for (const ColliderShape& s : shapes_) {
    std::vector<Vec2>& pts = points_;
    pts.clear();
    for (Vec2 p : s.points) pts.push_back(toVec(map(p)));
    if (s.kind == ColliderShape::Kind::Circle) {
      b2CircleShape circle;
      circle.m_p = map(s.center);
      const float sx = glm::length(Vec2(m[0])), sy = glm::length(Vec2(m[1]));
      circle.m_radius = s.radius * std::max(sx, sy);
      if (!(circle.m_radius > b2_linearSlop)) {
        error = "the circle is too small at this scale";
        return false;
      }
      use(circle);
    } else if (s.kind == ColliderShape::Kind::Polygon) {
      error = convexPieces(pts, pieces_);
      if (!error.empty()) {
        error += " (at the object's scale)";
        return false;
      }
      for (const auto& piece : pieces_) {
        b2Vec2 v[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < piece.size(); ++i) v[i] = toB2(piece[i]);
        b2PolygonShape poly;
        poly.Set(v, static_cast<int32>(piece.size()));
        use(poly);
      }
    } else {
      error = checkPolyline(pts);
      if (!error.empty()) {
        error += " (at the object's scale)";
        return false;
      }
      std::vector<b2Vec2>& line = line_;
      line.clear();
      for (Vec2 p : pts) line.push_back(toB2(p));
      if (line.size() == 2) {
        b2EdgeShape edge;
        edge.SetTwoSided(line[0], line[1]);
        use(edge);
      } else {
        b2ChainShape chain;
        chain.CreateChain(line.data(), static_cast<int32>(line.size()), line.front(), line.back());
        use(chain);
      }
    }
  }
  return true;
}

void FixtureBuilder::build(Collider2D& c) {
  // A dynamic body's mass is measured once, after all of its fixtures are in
  // (PhysicsModule::applyMass); Box2D would measure it again at each fixture
  // of density above 0. Each measure also turns the velocity about the moved
  // centre of mass; with no spin that adds only zeros, which leave every
  // velocity as one measure would unless a component is -0.
  const b2Body& anchor = *c.anchor_;
  const b2Vec2 v = anchor.GetLinearVelocity();
  auto minusZero = [](float x) { return x == 0 && std::signbit(x); };
  const bool massLater =
      anchor.GetType() == b2_dynamicBody && anchor.GetAngularVelocity() == 0 && !minusZero(v.x) && !minusZero(v.y);
  b2FixtureDef fd;
  fd.density = massLater ? 0 : 1;
  fd.friction = c.friction;
  fd.restitution = c.bounciness;
  fd.isSensor = c.isTrigger;
  fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
  c.appliedTrigger_ = c.isTrigger;
  std::string error;
  const bool made = make(
      c,
      [&](const b2Shape& shape) {
        fd.shape = &shape;
        b2Fixture* f = c.anchor_->CreateFixture(&fd);
        if (massLater) f->SetDensity(1);
        c.fixtures_.push_back(f);
      },
      error);
  if (c.appliedTrigger_ && !c.fixtures_.empty()) ++sensorColliders_;
  if (!made && !c.reportedBadShape_) Log::error(c.gameObject().path() + ": " + c.type().name + ": " + error);
  c.reportedBadShape_ = c.reportedBadShape_ || !made;
}

bool FixtureBuilder::reshape(Collider2D& c) {
  std::size_t k = 0;
  bool fits = true;
  std::string error;
  const bool made = make(
      c,
      [&](const auto& shape) {
        using Shape = std::decay_t<decltype(shape)>;
        b2Shape* own = fits && k < c.fixtures_.size() ? c.fixtures_[k++]->GetShape() : nullptr;
        fits = own && own->GetType() == shape.GetType();
        // A chain has a proxy for each of its edges, which may change in number.
        if constexpr (std::is_same_v<Shape, b2ChainShape>)
          fits = false;
        else if (fits)
          *static_cast<Shape*>(own) = shape;
      },
      error);
  return made && fits && k == c.fixtures_.size();
}

}  // namespace tb
