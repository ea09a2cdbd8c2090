#pragma once
// Overdraw culling for the software target. What a frame's commands draw
// under a later command that writes its pixels whatever lies beneath (an
// opaque fill, or a copy of a picture's opaque interior) is overwritten
// before the frame is shown, so it need not be drawn: a command wholly under
// such a rect is skipped, and one largely under it is drawn in up to four
// pieces around it. The frame's pixels are the same as with every command
// drawn whole.
//
// A software renderer pays for every pixel of every layer: a panel's board
// over its shade over the game, or the game's backdrop over the clears,
// drew each of those pixels two or three times.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/SoftBlit.h"

namespace tb {

// Rects (and pictures) of fewer pixels hide too little to be worth a test.
constexpr std::int64_t kLeastCover = 4096;

// A large rect of the picture whose every pixel is opaque (alpha 255, read
// from the top byte of each 32-bit pixel), found about its middle column;
// empty when none of at least kLeastCover pixels is found there.
SoftRect opaqueInterior(const SoftPixels& picture);

// What execute() does with one command of a list.
struct Covered {
  enum class Kind : std::uint8_t { Draw, Skip, Pieces };
  Kind kind = Kind::Draw;
  std::uint8_t count = 0;  // Pieces: the rects of the target to draw within
  SoftRect pieces[4];
};

class OcclusionPlan {
 public:
  // A texture's size and opaque interior, in its own pixels.
  struct Cover {
    int width = 0, height = 0;
    SoftRect opaque;
  };
  using CoverOf = std::function<Cover(int texture)>;

  // Plans `list` as drawn on a target of w x h pixels. A command may be
  // split into pieces only when it is a fill or a copy that is neither
  // turned nor flipped; the executor draws such a copy's pieces exactly as
  // the whole copy would draw them, or draws it whole.
  void make(const DrawList& list, int w, int h, const CoverOf& coverOf);
  const Covered& operator[](std::size_t i) const { return plan_[i]; }
  std::size_t size() const { return plan_.size(); }

 private:
  std::vector<Covered> plan_;
  std::vector<SoftRect> bounds_, covers_;  // by command: what it may touch, what it surely overwrites
};

}  // namespace tb
