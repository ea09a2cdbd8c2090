#pragma once
// A generation-checked id of an object or component, in the manner of Box2D's
// body ids and EnTT's versioned entities: index 0 is the empty handle, and a
// handle whose generation no longer matches its slot names something removed.

#include <cstdint>
#include <functional>

namespace tb {

struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  bool isSet() const { return index != 0; }
  friend bool operator==(Handle, Handle) = default;
  friend auto operator<=>(Handle, Handle) = default;
};

struct HandleHash {
  std::size_t operator()(Handle h) const noexcept {
    return std::hash<std::uint64_t>()((std::uint64_t(h.generation) << 32) | h.index);
  }
};

}  // namespace tb
