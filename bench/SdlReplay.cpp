/*
 * Issues a recorded draw list straight through SDL, one command after another, and gathers the
 * textures such a list uses into a vector indexed by texture id. The replay indexes that vector
 * without a bounds check, so both must come from the same list. Blend mode and clip are renderer
 * state that outlives a command, so blending is restored after an opaque fill and the clip is
 * dropped at the end.
 */
#include "bench/SdlReplay.h"

#include <cstring>

namespace tb::bench {

void replay(SDL_Renderer* r, const std::vector<SDL_Texture*>& tex, const DrawList& list) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  for (const DrawCmd& c : list.cmds) {
    SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    // A negative id means no texture, which leaves geometry with plain vertex colours.
    SDL_Texture* t = c.texture >= 0 ? tex[static_cast<std::size_t>(c.texture)] : nullptr;
    switch (c.kind) {
      case DrawCmd::Kind::Fill:
        // An opaque colour is written, not blended, as the engine does: the
        // same pixels by SDL's cheapest path.
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(r, &dst);
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        break;
      case DrawCmd::Kind::Copy:
        SDL_SetTextureColorMod(t, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(t, c.color.a);
        if (c.angle == 0 && c.flip == 0)
          SDL_RenderCopyF(r, t, nullptr, &dst);
        else
          SDL_RenderCopyExF(r, t, nullptr, &dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        break;
      case DrawCmd::Kind::Geometry: {
        SDL_Vertex v[4];
        // Copied as raw bytes, so the list's vertices must share SDL_Vertex's layout.
        std::memcpy(v, &list.vertices[static_cast<std::size_t>(c.firstVertex)], sizeof v);
        SDL_RenderGeometry(r, t, v, 4, indices, 6);
        break;
      }
      case DrawCmd::Kind::Clip: {
        // Adding 0.999 before truncating rounds a fractional size up: 10.2 becomes 11, while 10
        // stays 10.
        SDL_Rect clip{int(c.dst.x), int(c.dst.y), int(c.dst.w + 0.999f), int(c.dst.h + 0.999f)};
        SDL_RenderSetClipRect(r, &clip);
        break;
      }
      case DrawCmd::Kind::Unclip:
        SDL_RenderSetClipRect(r, nullptr);
        break;
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
}

std::vector<SDL_Texture*> texturesOf(const RenderTarget& target, const DrawList& list) {
  std::vector<SDL_Texture*> tex;
  for (const DrawCmd& c : list.cmds)
    if (c.texture >= 0) {
      // Ids that the list skips stay null.
      if (tex.size() <= std::size_t(c.texture)) tex.resize(std::size_t(c.texture) + 1);
      tex[std::size_t(c.texture)] = static_cast<SDL_Texture*>(target.nativeTexture(c.texture));
    }
  return tex;
}

}  // namespace tb::bench
