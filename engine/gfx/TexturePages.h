#pragma once
// Pages of their own for the pixels of kept textures.
//
// The rasters and texts a render target keeps live for seconds to minutes
// and come in every size; made and let go from the C library's heap, they
// leave holes among its other blocks that the next ones, of other sizes,
// rarely fill, and the heap only gives back free pages it finds whole. Over
// long play (two games taking turns, each pushing the other's rasters out of
// the cache) those holes held a megabyte or two more from one visit of a
// game to the next. SDL's allocations of at least `leastBytes` made on a
// thread inside a Scope (the render target making a kept texture) are given
// pages mapped for them alone, unmapped whole when freed. Everything else SDL
// allocates, above all the scratch surfaces of a frame, goes to the allocator
// that was installed before, as it did.

#include <cstddef>

namespace tb {

class TexturePages {
 public:
  static constexpr std::size_t leastBytes = 4096;

  // Routes SDL's allocations through this; once per process, the first call
  // only. Blocks SDL allocated before are freed where they came from.
  // Returns false where pages cannot be mapped (no POSIX mmap), where it
  // does nothing.
  static bool install();
  static bool installed();
  // Bytes held in pages of their own now (whole pages).
  static std::size_t bytes();

  // While one lives on a thread, that thread's large SDL allocations get pages.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

}  // namespace tb
