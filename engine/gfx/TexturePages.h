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
// pages mapped for them alone. Everything else SDL allocates, above all the
// scratch surfaces of a frame, goes to the allocator that was installed
// before, as it did.
//
// A reserve (reserve()) keeps those pages for the next textures: they are
// mapped and touched once, up front and off the calling thread, and a freed
// block's pages go back to it instead of to the system. Making a texture from
// fresh pages faulted every one of them in on the drawing thread (about
// 1.7 us a page on a virtual machine: 50 to 120 us for a sprite's raster),
// and unmapping an evicted one cost as much again. With a reserve the pages
// held and kept together stay at its size, however full the texture cache
// is at the moment: the process's memory no longer rises and falls by a
// megabyte as large rasters come and go. A block the reserve has no run of
// free pages for gets pages of its own, and pages beyond the reserve's size
// go back to the system as blocks are freed.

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

  // Keeps `bytes` (rounded up to whole pages, at most `mostReserved`) of
  // pages held and kept for textures from now on; a smaller size than the
  // last does nothing. Does nothing before install(). The pages are mapped
  // and touched on a thread of its own: until it is done, blocks get fresh
  // pages as without one.
  static void reserve(std::size_t bytes);
  // A texture budget is a ceiling, not a use: a large one (the settings
  // allow gigabytes) must not map that much up front. Beyond this, blocks
  // get pages of their own as without a reserve.
  static constexpr std::size_t mostReserved = std::size_t(32) << 20;
  // Waits until the pages of every reserve asked for so far are mapped.
  static void settle();
  // The reserve's size (0: none), and the bytes of free pages it keeps now.
  static std::size_t reserved();
  static std::size_t kept();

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
