#include "engine/gfx/TexturePages.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/gfx/PageRuns.h"

#if defined(__linux__) || defined(__APPLE__)
#include <sys/mman.h>
#include <sys/resource.h>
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

// The reserve, under registryLock: its free pages, and how many bytes of
// pages may be held and kept together before freed ones go back to the
// system.
PageRuns& spares() {
  static auto* s = new PageRuns();
  return *s;
}
std::size_t limitBytes = 0;

std::size_t pageSize() {
  static const std::size_t page = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? std::size_t(p) : std::size_t(4096);
  }();
  return page;
}

std::size_t wholePages(std::size_t n) { return (n + pageSize() - 1) / pageSize() * pageSize(); }

bool paged(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & (pageSize() - 1)) == 0; }

// 0 when the block is not in pages of its own; else its mapped length.
std::size_t lengthOf(void* p) {
  if (!p || !paged(p)) return 0;
  std::lock_guard<std::mutex> lock(registryLock);
  auto it = registry().find(p);
  return it == registry().end() ? 0 : it->second;
}

// Gives free pages back to the system until what is held and kept fits the
// reserve.
void trimToLimit() {
  while (pagedBytes + spares().bytes() > limitBytes) {
    const PageRuns::Run gone = spares().cutTail(pagedBytes + spares().bytes() - limitBytes);
    if (gone.length == 0) return;
    munmap(reinterpret_cast<void*>(gone.at), gone.length);
  }
}

// Pages for n bytes, from the reserve where it has a run for them; `fresh`
// tells whether they are newly mapped (and so zero).
void* mapPages(std::size_t n, bool& fresh) {
  const std::size_t length = wholePages(n);
  {
    std::lock_guard<std::mutex> lock(registryLock);
    if (const std::uintptr_t at = spares().take(length)) {
      void* p = reinterpret_cast<void*>(at);
      registry()[p] = length;
      pagedBytes += length;
      fresh = false;
      return p;
    }
  }
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  {
    std::lock_guard<std::mutex> lock(registryLock);
    registry()[p] = length;
  }
  pagedBytes += length;
  fresh = true;
  return p;
}

void* mapPages(std::size_t n) {
  bool fresh = false;
  return mapPages(n, fresh);
}

void unmapPages(void* p, std::size_t length) {
  std::lock_guard<std::mutex> lock(registryLock);
  registry().erase(p);
  pagedBytes -= length;
  if (limitBytes == 0) {
    munmap(p, length);
    return;
  }
  spares().add(reinterpret_cast<std::uintptr_t>(p), length);
  trimToLimit();
}

// Maps and touches pages for the reserve until what is held and kept comes
// to its size, a megabyte at a time: blocks made meanwhile take fresh pages,
// and the reserve then fills only what they leave. It runs beside a starting
// game: at the least priority, page by page, so that the game's own faults
// and mappings are not held up behind a populate.
void fillReserve() {
#if defined(__linux__)
  setpriority(PRIO_PROCESS, 0, 19);  // this thread's
#endif
  constexpr std::size_t chunk = 1u << 20;
  for (;;) {
    std::size_t length = 0;
    {
      std::lock_guard<std::mutex> lock(registryLock);
      const std::size_t total = pagedBytes + spares().bytes();
      if (total >= limitBytes) return;
      length = std::min(chunk, limitBytes - total);
    }
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    for (std::size_t at = 0; at < length; at += pageSize()) static_cast<volatile char*>(p)[at] = 0;
    std::lock_guard<std::mutex> lock(registryLock);
    spares().add(reinterpret_cast<std::uintptr_t>(p), length);
    trimToLimit();
  }
}

// How many reserves are being filled. A filler is detached: one still
// running when the process ends touches only what is never destroyed, and a
// forked child has none to wait for.
struct Filling {
  std::mutex lock;
  std::condition_variable done;
  int pending = 0;
};
Filling& filling() {
  static auto* f = new Filling();
  return *f;
}

void fill() {
  fillReserve();
  Filling& f = filling();
  std::lock_guard<std::mutex> hold(f.lock);
  --f.pending;
  f.done.notify_all();
}

bool wantsPages(std::size_t n) { return scopes > 0 && n >= TexturePages::leastBytes; }

void* SDLCALL pagesMalloc(std::size_t n) {
  if (wantsPages(n))
    if (void* p = mapPages(n)) return p;
  return nextMalloc(n);
}

void* SDLCALL pagesCalloc(std::size_t count, std::size_t size) {
  if (size != 0 && count <= SIZE_MAX / size && wantsPages(count * size)) {
    bool fresh = false;
    if (void* p = mapPages(count * size, fresh)) {
      if (!fresh) std::memset(p, 0, count * size);  // a freed block's pages hold its bytes
      return p;
    }
  }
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
    spares();
    filling();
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

void TexturePages::reserve(std::size_t bytes) {
#if defined(TB_TEXTURE_PAGES)
  if (!installedFlag) return;
  {
    std::lock_guard<std::mutex> lock(registryLock);
    const std::size_t limit = wholePages(std::min(bytes, mostReserved));
    if (limit <= limitBytes) return;
    limitBytes = limit;
  }
  Filling& f = filling();
  {
    std::lock_guard<std::mutex> hold(f.lock);
    ++f.pending;
  }
  try {
    std::thread(fill).detach();
  } catch (const std::system_error&) {
    fill();  // no thread to be had: here, then
  }
#else
  (void)bytes;
#endif
}

void TexturePages::settle() {
#if defined(TB_TEXTURE_PAGES)
  Filling& f = filling();
  std::unique_lock<std::mutex> hold(f.lock);
  f.done.wait(hold, [&] { return f.pending == 0; });
#endif
}

std::size_t TexturePages::reserved() {
#if defined(TB_TEXTURE_PAGES)
  std::lock_guard<std::mutex> lock(registryLock);
  return limitBytes;
#else
  return 0;
#endif
}

std::size_t TexturePages::kept() {
#if defined(TB_TEXTURE_PAGES)
  std::lock_guard<std::mutex> lock(registryLock);
  return spares().bytes();
#else
  return 0;
#endif
}

TexturePages::Scope::Scope() { ++scopes; }
TexturePages::Scope::~Scope() { --scopes; }

}  // namespace tb
