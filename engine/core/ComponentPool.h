#pragma once
// Size-classed free lists for component storage. Components of one type made
// one after another sit next to each other, which keeps the per-frame loop in
// cache. Main thread only, like every component.

#include <cstddef>

namespace tb {

void* allocateComponentStorage(std::size_t size);
void releaseComponentStorage(void* p, std::size_t size) noexcept;

}  // namespace tb
