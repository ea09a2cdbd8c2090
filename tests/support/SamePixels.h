#pragma once
// Whether two 4-byte-a-pixel surfaces hold the same pixels, row by row (their
// row padding may differ).

#include <SDL.h>

#include <cstddef>
#include <cstring>

namespace tb {

inline bool samePixels(SDL_Surface* a, SDL_Surface* b) {
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch, std::size_t(a->w) * 4) != 0)
      return false;
  return true;
}

}  // namespace tb
