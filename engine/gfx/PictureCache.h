#pragma once
// Which raster of a picture serves a drawn size, and which rasters are kept.
// Knows nothing of SDL: the render target rasterises what it is told to and
// releases the textures it is handed back.
//
// Sizes are rounded up to a fine ladder (steps of 2^(1/4), about 19 %). A
// picture drawn at a size it has a raster for uses it. A picture drawn for
// the first time, at one size for `stableFrames` frames in a row, or in a
// frame that does not follow the last one drawn (beginFrame), is rasterised
// at that size, crisp. Any other size (an animation passing through) is
// served by the least raster kept of the picture at or above it whose sides
// that scales down alike (maxSquash); with none, by a coarse raster at or
// above it (coarseSize): an
// animation within the sizes a picture rests at makes no raster, one beyond
// them ends up on a few, and plays again without rasterising.
//
// Rasters are kept within a byte budget (4 bytes a pixel) that they share
// with the target's other textures (texts); beyond it the least recently
// drawn go first, except those drawn in the current frame, whose textures the
// frame's draw list holds.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tb {

class PictureCache {
 public:
  // About one game's working set (its pictures at the sizes they rest and
  // animate at, and its texts): a switch to the other game evicts the first
  // one's rasters as the second draws, instead of keeping both games'.
  static constexpr std::size_t defaultBudget = 10u << 20;
  static constexpr int stableFrames = 10;

  struct Raster {
    int texture = -1;
    int width = 0, height = 0;
  };
  // What serves a drawing: a kept raster (`kept`; texture -1 for a picture
  // that failed to rasterise at that size), or the size to rasterise and
  // then hand to add().
  struct Choice {
    bool kept = false;
    Raster raster;
    std::uint64_t key = 0;
  };

  explicit PictureCache(std::size_t budgetBytes = defaultBudget) : budget_(budgetBytes) {}

  // `nativeW` x `nativeH` is the picture's own size (0: unknown).
  Choice choose(int pictureId, int w, int h, int nativeW, int nativeH);
  // Before making a texture of `wanted` bytes (a raster choose() asked for,
  // or another texture) while `others` bytes of other textures are kept:
  // evicts the least recently drawn rasters until all fit the budget,
  // handing each one's texture to `release` (so that the new one can take
  // its id).
  void makeRoom(std::size_t wanted, std::size_t others, const std::function<void(int texture)>& release);
  static std::size_t bytesFor(int w, int h) { return std::size_t(w) * std::size_t(h) * 4; }
  // While a size is rasterised aside (RasterPool): the kept raster of the
  // picture nearest to w x h (the least at or above it, else the largest),
  // marked drawn in this frame; not kept when the picture has none.
  Choice nearest(int pictureId, int w, int h);
  // The key a first or still frame rasterises w x h at (choose()'s fine size).
  static std::uint64_t fineKey(int pictureId, int w, int h);
  bool keeps(std::uint64_t key) const { return rasters_.count(key) > 0; }
  // A frame that does not follow the last one drawn (beginFrame): it draws
  // every picture at its own size, not from a raster of another.
  bool still() const { return still_; }
  // Keeps the raster made for `choice` (texture -1 when rasterising failed,
  // so that a broken picture is not tried every frame).
  void add(const Choice& choice, Raster made);
  // The caller's number of the frame about to be drawn (optional).
  void beginFrame(std::int64_t number);
  // A frame's drawing was issued: what it used is no longer held by it.
  void endFrame();
  // Forgets every raster (their textures are gone with the renderer).
  void clear();
  // A new budget applies from the next raster made.
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  std::size_t budget() const { return budget_; }
  // Evicts a picture's last raster only when no other can go, the least
  // recently drawn first among each kind: where sizes are made aside
  // (RasterPool), a picture with a raster left is drawn from it meanwhile,
  // one with none is rasterised on the drawing thread when next shown.
  void setLastRastersGoLast(bool on) { lastGoLast_ = on; }

  std::size_t size() const { return rasters_.size(); }
  std::size_t bytes() const { return bytes_; }

  // The fine ladder's least step at or above px.
  static int fineStep(int px);
  // The raster serving w x h while it animates: the picture's own
  // proportions at the least scale on a ladder of 2^(1/2) steps that covers
  // both sides, so that a picture scaled evenly (a pop-in) or squashed (by up
  // to `maxStretch` from its proportions) goes through one raster a step.
  // Further from them (a bar stretched from a square) each side takes its own
  // 2^(1/2) steps. Never smaller than w x h.
  static std::pair<int, int> coarseSize(int w, int h, int nativeW, int nativeH);
  static constexpr float maxStretch = 2.0f;
  static constexpr int smallest = 32;
  // How unevenly a kept raster may be scaled to serve an animated size (the
  // coarse ladder's step): further, the size takes a coarse raster instead.
  static constexpr float maxSquash = 1.41421356f;

 private:
  struct Entry {
    Raster raster;
    std::uint64_t lastUsed = 0;
  };
  // A size drawn without a raster of its own, and for how many frames in a row.
  struct Streak {
    std::uint64_t key = 0;
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };
  Choice use(std::uint64_t key, Entry& e);
  // The picture's least kept raster at or above w x h, with its key; with
  // `orLargest`, failing that its largest. Null when it has none.
  Entry* leastCovering(int pictureId, int w, int h, std::uint64_t& key, bool orLargest = false);
  bool stable(std::uint64_t key);

  std::unordered_map<std::uint64_t, Entry> rasters_;
  std::vector<int> perPicture_;  // rasters kept of each picture id
  std::vector<Streak> streaks_;
  std::size_t budget_, bytes_ = 0;
  std::uint64_t frame_ = 1;
  std::int64_t number_ = 0;  // the caller's, of the frame drawn last
  bool numbered_ = false, still_ = false;
  bool lastGoLast_ = false;
};

}  // namespace tb
