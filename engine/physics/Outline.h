#pragma once
// Collider outlines: checks that a polygon can be handed to Box2D (whose
// Debian build asserts on a bad one) and cuts a large convex outline into
// pieces Box2D accepts.

#include <span>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace tb {

// Box2D's limit of vertices per polygon piece.
inline constexpr int kMaxOutlinePoints = 8;
// Points closer than this are one point (Box2D welds them too).
inline constexpr float kOutlineWeld = 0.005f;

// Splits `outline` (any winding) into convex pieces of 3..8 points each.
// Accepts 3 or more distinct points that span an area and form a convex
// polygon; points on an edge between two corners are dropped. Returns an
// empty string on success, else what is wrong ("a concave outline ...").
// Answers for the outlines seen last (every knife of a kind, a collider
// rebuilt at the same pose) come from a small per-thread cache, keyed by the
// points' exact bits: the same answer as a fresh cut, without its cost.
std::string convexPieces(std::span<const Vec2> outline, std::vector<std::vector<Vec2>>& pieces);
// convexPieces' verdict alone, from the same cache.
std::string checkOutline(std::span<const Vec2> outline);

// A polyline for an edge or chain collider: 2 or more points, neighbours apart.
std::string checkPolyline(std::span<const Vec2> points);

}  // namespace tb
