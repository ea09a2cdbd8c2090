#pragma once
// dynamic_cast<T*> with its answer remembered per complete type of the object:
// the answer depends on nothing else, and the library's cast compares type
// names as strings at every miss, which lookups over many objects or modules
// pay a lot of times a frame. A type seen under two type_info addresses
// (shared libraries) only takes two entries.

#include <array>
#include <cstdint>
#include <typeinfo>

namespace tb {

template <class T, class Base>
T* rememberedCast(Base* b) {
  if (!b) return nullptr;
  // Direct-mapped by the type_info address: a world holds a few dozen types.
  struct Entry {
    const std::type_info* type = nullptr;
    bool isT = false;
  };
  thread_local std::array<Entry, 64> seen{};
  const std::type_info* type = &typeid(*b);
  Entry& e = seen[(reinterpret_cast<std::uintptr_t>(type) >> 4) % seen.size()];
  if (e.type == type) return e.isT ? static_cast<T*>(b) : nullptr;
  T* t = dynamic_cast<T*>(b);
  e = {type, t != nullptr};
  return t;
}

}  // namespace tb
