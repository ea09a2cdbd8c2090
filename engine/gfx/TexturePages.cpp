#include "engine/gfx/TexturePages.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>

#if defined(__linux__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define TB_TEXTURE_PAGES 1
#endif

namespace tb {

namespace {

thread_local int scopes = 0;
std::atomic<bool> installedFlag{false};
std::atomic<std::size_t> pagedBytes{0};

#if defined(TB_TEXTURE_PAGES)

SDL_malloc_func nextMalloc = nullptr;
SDL_calloc_func nextCalloc = nullptr;
SDL_realloc_func nextRealloc = nullptr;
SDL_free_func nextFree = nullptr;

// The blocks in pages of their own and their mapped lengths. Those start on a
// page; a pointer that does not is the next allocator's without a look here.
std::mutex registryLock;
std::unordered_map<void*, std::size_t>& registry() {
  static auto* r = new std::unordered_map<void*, std::size_t>();  // outlives every SDL_free at exit
  return *r;
}

std::size_t pageSize() {
  static const std::size_t page = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? std::size_t(p) : std::size_t(4096);
  }();
  return page;
}

bool paged(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & (pageSize() - 1)) == 0; }

// 0 when the block is not in pages of its own; else its mapped length.
std::size_t lengthOf(void* p) {
  if (!p || !paged(p)) return 0;
  std::lock_guard<std::mutex> lock(registryLock);
  auto it = registry().find(p);
  return it == registry().end() ? 0 : it->second;
}

void* mapPages(std::size_t n) {
  const std::size_t length = (n + pageSize() - 1) / pageSize() * pageSize();
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  {
    std::lock_guard<std::mutex> lock(registryLock);
    registry()[p] = length;
  }
  pagedBytes += length;
  return p;
}

void unmapPages(void* p, std::size_t length) {
  {
    std::lock_guard<std::mutex> lock(registryLock);
    registry().erase(p);
  }
  pagedBytes -= length;
  munmap(p, length);
}

bool wantsPages(std::size_t n) { return scopes > 0 && n >= TexturePages::leastBytes; }

void* SDLCALL pagesMalloc(std::size_t n) {
  if (wantsPages(n))
    if (void* p = mapPages(n)) return p;
  return nextMalloc(n);
}

void* SDLCALL pagesCalloc(std::size_t count, std::size_t size) {
  if (size != 0 && count <= SIZE_MAX / size && wantsPages(count * size))
    if (void* p = mapPages(count * size)) return p;  // mapped pages are zero
  return nextCalloc(count, size);
}

void* SDLCALL pagesRealloc(void* old, std::size_t n) {
  const std::size_t length = lengthOf(old);
  if (length == 0) {
    // A block of the next allocator's stays with it (its size is its own to
    // know); only a new one may get pages.
    if (!old && wantsPages(n))
      if (void* p = mapPages(n)) return p;
    return nextRealloc(old, n);
  }
  if (n <= length && length - n < pageSize()) return old;  // the same pages hold it
  void* p = wantsPages(n) ? mapPages(n) : nullptr;
  if (!p) p = nextMalloc(n);
  if (!p) return nullptr;
  std::memcpy(p, old, std::min(length, n));
  unmapPages(old, length);
  return p;
}

void SDLCALL pagesFree(void* p) {
  if (const std::size_t length = lengthOf(p))
    unmapPages(p, length);
  else
    nextFree(p);
}

#endif

}  // namespace

bool TexturePages::install() {
#if defined(TB_TEXTURE_PAGES)
  static const bool done = [] {
    SDL_GetMemoryFunctions(&nextMalloc, &nextCalloc, &nextRealloc, &nextFree);
    pageSize();
    registry();
    const bool set = SDL_SetMemoryFunctions(pagesMalloc, pagesCalloc, pagesRealloc, pagesFree) == 0;
    installedFlag = set;
    return set;
  }();
  return done;
#else
  return false;
#endif
}

bool TexturePages::installed() { return installedFlag; }

std::size_t TexturePages::bytes() { return pagedBytes; }

TexturePages::Scope::Scope() { ++scopes; }
TexturePages::Scope::~Scope() { --scopes; }

}  // namespace tb
