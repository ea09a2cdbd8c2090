#include "engine/physics/Outline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tb {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain, counter-clockwise, dropping collinear points: `p`
// is sorted in place and the hull written to `h`.
void hullOf(std::vector<Vec2>& p, std::vector<Vec2>& h) {
  std::sort(p.begin(), p.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  h.resize(2 * p.size());
  std::size_t k = 0;
  // A turn counts only beyond this area, so nearly collinear points go too.
  constexpr float eps = 1e-7f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= eps) --k;
    h[k++] = p[i];
  }
  for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= eps) --k;
    h[k++] = p[i];
  }
  h.resize(k > 1 ? k - 1 : k);
}

// Whether two points are a weld apart, as glm::length(a - b) < kOutlineWeld
// says; points apart by more than that along an axis are told at once (their
// rounded length is at least the larger axis distance less a few ulps).
bool welded(Vec2 a, Vec2 b) {
  const Vec2 d = a - b;
  constexpr float clear = kOutlineWeld * 1.001f;
  if (std::abs(d.x) > clear || std::abs(d.y) > clear) return false;
  return glm::length(d) < kOutlineWeld;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// Scratch lists of a cut, kept for their capacity (cuts run at run time,
// whenever a collider is built at a new pose).
struct CutScratch {
  std::vector<Vec2> distinct, hull;
};

std::string cut(std::span<const Vec2> outline, std::vector<std::vector<Vec2>>& pieces) {
  thread_local CutScratch scratch;
  auto fail = [&](std::string error) {
    pieces.clear();
    return error;
  };
  std::vector<Vec2>& distinct = scratch.distinct;
  distinct.clear();
  for (Vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return fail("an outline point is not a finite number");
    bool near = false;
    for (Vec2 d : distinct) near = near || welded(v, d);
    if (!near) distinct.push_back(v);
  }
  if (distinct.size() < 3)
    return fail("an outline needs at least 3 distinct points, got " + std::to_string(distinct.size()));
  // hullOf sorts its input: the welded points are checked against the hull below in any order.
  std::vector<Vec2>& hull = scratch.hull;
  hullOf(distinct, hull);
  float area = 0;
  for (std::size_t i = 0; i < hull.size(); ++i) area += cross({0, 0}, hull[i], hull[(i + 1) % hull.size()]);
  area *= 0.5f;
  if (hull.size() < 3 || area < kOutlineWeld * kOutlineWeld)
    return fail("the outline's points lie on one line: it has no area");
  // Every input point must lie on the hull's boundary, or the outline is
  // concave. A corner of the hull lies on it (at distance 0 from its own
  // edge): only the points the hull dropped need measuring.
  for (Vec2 v : distinct) {
    if (std::find(hull.begin(), hull.end(), v) != hull.end()) continue;
    float nearest = INFINITY;
    for (std::size_t i = 0; i < hull.size(); ++i)
      nearest = std::min(nearest, distanceToSegment(v, hull[i], hull[(i + 1) % hull.size()]));
    if (nearest > kOutlineWeld)
      return fail("a concave outline cannot be a collider: give its convex parts as separate polygon colliders");
  }
  // A fan of pieces from the first corner, each sharing an edge with the
  // next; the caller's lists are refilled in place.
  const std::size_t n = hull.size();
  if (n <= static_cast<std::size_t>(kMaxOutlinePoints)) {
    pieces.resize(1);
    pieces[0].assign(hull.begin(), hull.end());
    return {};
  }
  std::size_t count = 0;
  for (std::size_t start = 1; start + 1 < n; start += kMaxOutlinePoints - 2) ++count;
  pieces.resize(count);
  std::size_t at = 0;
  for (std::size_t start = 1; start + 1 < n; start += kMaxOutlinePoints - 2) {
    std::vector<Vec2>& piece = pieces[at++];
    piece.assign(1, hull[0]);
    for (std::size_t i = start; i < n && piece.size() < static_cast<std::size_t>(kMaxOutlinePoints); ++i)
      piece.push_back(hull[i]);
  }
  return {};
}

// The latest answers, replaced oldest first. A handful covers a scene's kinds
// of polygon collider; the entries keep their capacity once filled.
class PieceCache {
 public:
  struct Entry {
    std::vector<Vec2> outline;
    std::string error;
    std::vector<std::vector<Vec2>> pieces;
  };

  // `outline` is not empty (an empty slot matches nothing else).
  const Entry& answer(std::span<const Vec2> outline) {
    for (const Entry& e : entries_)
      if (e.outline.size() == outline.size() &&
          std::memcmp(e.outline.data(), outline.data(), outline.size_bytes()) == 0)
        return e;
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e.outline.assign(outline.begin(), outline.end());
    e.error = cut(outline, e.pieces);
    return e;
  }

 private:
  std::array<Entry, 16> entries_;
  std::size_t next_ = 0;
};

PieceCache& pieceCache() {
  thread_local PieceCache cache;
  return cache;
}

}  // namespace

std::string convexPieces(std::span<const Vec2> outline, std::vector<std::vector<Vec2>>& pieces) {
  if (outline.empty()) return cut(outline, pieces);
  const PieceCache::Entry& e = pieceCache().answer(outline);
  pieces = e.pieces;
  return e.error;
}

std::string checkOutline(std::span<const Vec2> outline) {
  std::vector<std::vector<Vec2>> none;
  if (outline.empty()) return cut(outline, none);
  return pieceCache().answer(outline).error;
}

std::string checkPolyline(std::span<const Vec2> points) {
  if (points.size() < 2) return "an edge needs at least 2 points, got " + std::to_string(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return "an edge point is not a finite number";
    if (i > 0 && glm::length(points[i] - points[i - 1]) < kOutlineWeld)
      return "edge points " + std::to_string(i - 1) + " and " + std::to_string(i) + " are the same point";
  }
  return {};
}

}  // namespace tb
