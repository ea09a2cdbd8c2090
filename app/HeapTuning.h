#pragma once
// The allocator's settings for a long-running game process.

namespace tb {

// Pins glibc malloc's thresholds and keeps every thread in one arena (see
// HeapTuning.cpp for why). Called once, before the first scene loads and
// before any other thread starts; does nothing where the C library is not
// glibc.
void tuneHeap();

// Gives the free pages inside the heap back to the system once a scene load
// has settled (see HeapTuning.cpp for why). Told after every frame which
// scene is shown and the play time; does nothing where the C library is not
// glibc.
class HeapTrim {
 public:
  // Seconds of play after a scene starts: by then its pictures are
  // rasterised, and the rasters of the scene before that they pushed out of
  // the picture cache are freed.
  static constexpr double settleSeconds = 3.0;
  void afterFrame(int sceneIndex, double seconds);
  int trims() const { return trims_; }

 private:
  int scene_ = -1;
  double due_ = -1;  // below 0: no trim due
  int trims_ = 0;
};

}  // namespace tb
