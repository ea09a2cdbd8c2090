#include "engine/gfx/PictureCache.h"

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

constexpr int largest = 2048;

// 2^(k/steps) rounded up, for the least k that reaches px. Small sizes are
// exact: the ladder's steps are below a pixel there.
int step(int px, int steps) {
  if (px <= 4) return px < 1 ? 1 : px;
  if (px >= largest) return largest;
  const float k = std::ceil(std::log2(float(px)) * float(steps) - 1e-4f);
  return std::min(largest, static_cast<int>(std::ceil(std::exp2(k / float(steps)))));
}

std::uint64_t keyOf(int pictureId, int w, int h) {
  return (std::uint64_t(std::uint32_t(pictureId)) << 32) | (std::uint64_t(w) << 16) | std::uint64_t(h);
}

int pictureOf(std::uint64_t key) { return static_cast<int>(key >> 32); }

std::size_t bytesOf(const PictureCache::Raster& r) {
  return r.texture < 0 ? 0 : PictureCache::bytesFor(r.width, r.height);
}

}  // namespace

int PictureCache::fineStep(int px) { return step(px, 4); }

std::pair<int, int> PictureCache::coarseSize(int w, int h, int nativeW, int nativeH) {
  if (nativeW > 0 && nativeH > 0) {
    const float sx = float(w) / float(nativeW), sy = float(h) / float(nativeH);
    const float lo = std::min(sx, sy), hi = std::max(sx, sy);
    if (hi <= lo * maxStretch) {
      // Below `smallest` pixels one raster serves: an animation starting
      // from nothing passes through there in a frame or two.
      const float least = float(smallest) / float(std::max(nativeW, nativeH));
      const float s = std::exp2(std::ceil(std::log2(std::max(hi, least)) * 2.0f - 1e-4f) / 2.0f);
      const int cw = std::max(w, static_cast<int>(std::ceil(float(nativeW) * s - 1e-3f)));
      const int ch = std::max(h, static_cast<int>(std::ceil(float(nativeH) * s - 1e-3f)));
      if (cw <= largest && ch <= largest) return {cw, ch};
    }
  }
  return {step(w, 2), step(h, 2)};
}

PictureCache::Choice PictureCache::use(std::uint64_t key, Entry& e) {
  e.lastUsed = frame_;
  return {true, e.raster, key};
}

bool PictureCache::stable(std::uint64_t key) {
  auto s = std::find_if(streaks_.begin(), streaks_.end(), [key](const Streak& x) { return x.key == key; });
  if (s == streaks_.end()) {
    streaks_.push_back({key, frame_, 1});
    return 1 >= stableFrames;
  }
  if (s->lastFrame != frame_) {
    s->lastFrame = frame_;
    ++s->frames;
  }
  return s->frames >= stableFrames;
}

PictureCache::Choice PictureCache::choose(int pictureId, int w, int h, int nativeW, int nativeH) {
  const int fw = fineStep(w), fh = fineStep(h);
  const std::uint64_t fine = keyOf(pictureId, fw, fh);
  if (auto it = rasters_.find(fine); it != rasters_.end()) return use(fine, it->second);
  const bool first =
      pictureId < 0 || std::size_t(pictureId) >= perPicture_.size() || perPicture_[std::size_t(pictureId)] == 0;
  if (stable(fine) || first || still_) return {false, {-1, fw, fh}, fine};
  // A size passing through is drawn from a raster kept at or above it where
  // there is one (the size it rests at, which the hidden prefetch makes
  // before it pops in): an animation within the sizes a picture has been
  // drawn at makes no raster, and the cache keeps the same rasters whatever
  // the pace of the frames or the workers.
  std::uint64_t key = 0;
  if (Entry* e = leastCovering(pictureId, w, h, key)) return use(key, *e);
  const auto [cw, ch] = coarseSize(w, h, nativeW, nativeH);
  const std::uint64_t coarse = keyOf(pictureId, cw, ch);
  if (auto it = rasters_.find(coarse); it != rasters_.end()) return use(coarse, it->second);
  return {false, {-1, cw, ch}, coarse};
}

namespace {

// Drawing `r` at w x h scales its two sides alike, to within maxSquash: a bar
// growing in width is not drawn from a longer one, its ends pinched.
bool alike(const PictureCache::Raster& r, int w, int h) {
  const float sx = float(r.width) / float(std::max(w, 1)), sy = float(r.height) / float(std::max(h, 1));
  return std::max(sx, sy) <= std::min(sx, sy) * PictureCache::maxSquash;
}

}  // namespace

std::uint64_t PictureCache::fineKey(int pictureId, int w, int h) { return keyOf(pictureId, fineStep(w), fineStep(h)); }

PictureCache::Entry* PictureCache::leastCovering(int pictureId, int w, int h, std::uint64_t& key, bool orLargest) {
  if (pictureId < 0 || std::size_t(pictureId) >= perPicture_.size() || perPicture_[std::size_t(pictureId)] == 0)
    return nullptr;
  Entry* best = nullptr;
  auto covers = [w, h](const Raster& r) { return r.width >= w && r.height >= h; };
  auto area = [](const Raster& r) { return std::int64_t(r.width) * r.height; };
  for (auto& [k, e] : rasters_) {
    if (pictureOf(k) != pictureId || e.raster.texture < 0) continue;
    const bool c = covers(e.raster);
    if (!orLargest && (!c || !alike(e.raster, w, h))) continue;
    bool better = !best;
    if (best) {
      const bool bc = covers(best->raster);
      better = c != bc ? c : (c ? area(e.raster) < area(best->raster) : area(e.raster) > area(best->raster));
    }
    if (better) {
      best = &e;
      key = k;
    }
  }
  return best;
}

PictureCache::Choice PictureCache::nearest(int pictureId, int w, int h) {
  std::uint64_t key = 0;
  Entry* e = leastCovering(pictureId, w, h, key, true);
  return e ? use(key, *e) : Choice{};
}

void PictureCache::makeRoom(std::size_t wanted, std::size_t others, const std::function<void(int texture)>& release) {
  while (bytes_ + others + wanted > budget_ && bytes_ > 0) {
    auto oldest = rasters_.end();
    bool oldestLast = true;
    for (auto it = rasters_.begin(); it != rasters_.end(); ++it) {
      if (it->second.lastUsed >= frame_ || bytesOf(it->second.raster) == 0) continue;
      const bool last = lastGoLast_ && perPicture_[std::size_t(pictureOf(it->first))] <= 1;
      if (oldest == rasters_.end() || (oldestLast && !last) ||
          (last == oldestLast && it->second.lastUsed < oldest->second.lastUsed)) {
        oldest = it;
        oldestLast = last;
      }
    }
    // Everything kept is drawn this frame: over budget until a later frame.
    if (oldest == rasters_.end()) return;
    bytes_ -= bytesOf(oldest->second.raster);
    --perPicture_[std::size_t(pictureOf(oldest->first))];
    release(oldest->second.raster.texture);
    rasters_.erase(oldest);
  }
}

void PictureCache::add(const Choice& choice, Raster made) {
  auto [it, fresh] = rasters_.try_emplace(choice.key);
  if (!fresh) return;  // kept already: choose() would not have asked
  it->second = {made, frame_};
  bytes_ += bytesOf(made);
  const std::size_t id = std::size_t(pictureOf(choice.key));
  if (id >= perPicture_.size()) perPicture_.resize(id + 1, 0);
  ++perPicture_[id];
  streaks_.erase(std::remove_if(streaks_.begin(), streaks_.end(), [&](const Streak& s) { return s.key == choice.key; }),
                 streaks_.end());
}

void PictureCache::beginFrame(std::int64_t number) {
  still_ = !numbered_ || number != number_ + 1;
  number_ = number;
  numbered_ = true;
}

void PictureCache::endFrame() {
  // A size not drawn in this frame starts its count again.
  streaks_.erase(
      std::remove_if(streaks_.begin(), streaks_.end(), [this](const Streak& s) { return s.lastFrame != frame_; }),
      streaks_.end());
  ++frame_;
  still_ = false;
}

void PictureCache::clear() {
  rasters_.clear();
  perPicture_.clear();
  streaks_.clear();
  bytes_ = 0;
}

}  // namespace tb
