#include "engine/core/ComponentPool.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/core/Component.h"

namespace tb {

namespace {

constexpr std::size_t granule = 16;
constexpr std::size_t largest = 1024;  // bigger components go to the global heap
constexpr std::size_t blockBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

// Blocks start on a cache line, so that a type's layout in memory (and the
// per-frame loop's speed) is the same from run to run.
struct BlockDelete {
  void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t(64)); }
};
using Block = std::unique_ptr<std::byte[], BlockDelete>;

struct SizeClass {
  FreeNode* free = nullptr;
  std::vector<Block> blocks;
};

SizeClass* classes() {
  // Never destroyed: components may be released during static destruction.
  static auto* table = new SizeClass[largest / granule + 1];
  return table;
}

std::size_t roundUp(std::size_t size) { return (size + granule - 1) / granule * granule; }

}  // namespace

void* allocateComponentStorage(std::size_t size) {
  std::size_t rounded = roundUp(size);
  if (rounded > largest) return ::operator new(size);
  SizeClass& c = classes()[rounded / granule];
  if (!c.free) {
    Block block(static_cast<std::byte*>(::operator new[](blockBytes, std::align_val_t(64))));
    std::byte* base = block.get();
    // Threaded so that the first allocation takes the lowest address.
    for (std::size_t i = blockBytes / rounded; i-- > 0;) {
      auto* node = reinterpret_cast<FreeNode*>(base + i * rounded);
      node->next = c.free;
      c.free = node;
    }
    c.blocks.push_back(std::move(block));
  }
  FreeNode* n = c.free;
  c.free = n->next;
  return n;
}

void releaseComponentStorage(void* p, std::size_t size) noexcept {
  std::size_t rounded = roundUp(size);
  if (rounded > largest) {
    ::operator delete(p);
    return;
  }
  SizeClass& c = classes()[rounded / granule];
  auto* node = static_cast<FreeNode*>(p);
  node->next = c.free;
  c.free = node;
}

void* Component::operator new(std::size_t size) { return allocateComponentStorage(size); }
void Component::operator delete(void* p, std::size_t size) noexcept { releaseComponentStorage(p, size); }

}  // namespace tb
