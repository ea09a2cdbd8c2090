#include "app/HeapTuning.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/gfx/TexturePages.h"

namespace tb {

void tuneHeap() {
#if defined(__GLIBC__)
  // glibc raises its mmap threshold to the size of the largest mapped block
  // freed so far, and from then on serves blocks up to that size from the
  // heap. A fixed threshold keeps the large blocks mapped, so that each goes
  // back to the system when freed:
  // - the software renderer's screen-sized scratch surfaces (in a camera
  //   shake every sprite is drawn turned, the full-screen background too);
  //   from the heap they would leave it larger each time, in steps of
  //   megabytes that never go back;
  // - the buffers pictures are rasterised in, each of its raster's size,
  //   before they are copied into their textures (whose pixels have pages of
  //   their own, below): a scene switch makes the new scene's rasters while
  //   the old scene's go one at a time, least recently drawn first. On the
  //   heap, the new ones rarely fit the holes the old ones left: the heap
  //   grew at every switch while the cache's own bytes stayed within its
  //   budget.
  // Sprite-sized blocks (a small picture's raster buffer, a small sprite
  // turned in a frame) stay on the heap and are reused.
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  // Fixing the threshold also stops glibc from raising the trim threshold with
  // it: kept at its default, the heap's top would be given back and taken
  // again every frame as scratch surfaces come and go.
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
  // One arena for every thread. glibc gives a thread that allocates while
  // another holds the main arena an arena of its own, kept for the process's
  // life: the raster workers (RasterPool) parse and rasterise in theirs, and
  // the main thread frees what they made (a raster's surface, once copied
  // into its texture) back into them. Each arena keeps the holes its own
  // work leaves, which the next job, a picture of another size, rarely fills
  // exactly: over ten minutes of switching between the games the free memory
  // inside the heaps rose from 2 to 5 MB, and the process with it, while
  // what it kept stayed the same. In one arena the holes one thread leaves
  // are filled by the others (about 1 MB free in a juice scene, 2 to 3 MB in
  // a knife one, not rising). The workers' jobs come in bursts after a scene
  // load and are few in play; sharing the arena's lock showed no measurable
  // cost in start or frame time. Set before any other thread allocates:
  // an arena a thread has, it keeps.
  mallopt(M_ARENA_MAX, 1);
#endif
  // The pixels of kept textures (rasters and texts) in pages of their own,
  // outside the heap: see TexturePages.h.
  TexturePages::install();
}

void giveBackFreeHeap() {
#if defined(__GLIBC__)
  // A scene switch frees one scene's objects and makes the next one's, of
  // other sizes, which rarely fill the holes exactly: over ten minutes of
  // switching between the games the free memory within the heap rose from
  // 0.7 to 1.1 MB, all of it resident, in steps at the juice game's second,
  // third and fourth loads, while what the heap held rose by 0.1 MB. Given
  // back after each load, the holes cost only the pages play touches again.
  // A trim takes 0.05 to 0.4 ms, once a load.
  malloc_trim(0);
#endif
}

}  // namespace tb
