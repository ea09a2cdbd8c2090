#include "app/HeapTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tb {

void tuneHeap() {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold to the size of the largest mapped block
  // freed so far (a picture rasterised at the screen's size, at start), and
  // from then on serves blocks up to that size from the heap. The software
  // renderer makes screen-sized scratch surfaces on the fly (in a camera
  // shake every sprite is drawn turned, the full-screen background too): from
  // the heap they leave it larger each time, in steps of megabytes that never
  // go back. A fixed threshold keeps such blocks mapped, so that they go back
  // to the system when freed, while the sprite-sized scratch surfaces of every
  // frame (a few hundred kB) stay on the heap and are reused.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Fixing the threshold also stops glibc from raising the trim threshold with
  // it: kept at its default, the heap's top would be given back and taken
  // again every frame as those scratch surfaces come and go.
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}

}  // namespace tb
