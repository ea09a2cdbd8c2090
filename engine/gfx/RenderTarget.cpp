#include "engine/gfx/RenderTarget.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/gfx/Occlusion.h"
#include "engine/gfx/PictureCache.h"
#include "engine/gfx/RasterDiskCache.h"
#include "engine/gfx/RasterPool.h"
#include "engine/gfx/RenderStats.h"
#include "engine/gfx/SoftBlit.h"
#include "engine/gfx/SoftTurn.h"
#include "engine/gfx/TexturePages.h"
#include "engine/io/Json.h"

namespace tb {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex mirrors SDL_Vertex");

namespace {

std::string fontFile(const std::string& root, const std::string& name) {
  // assets/fonts/fonts.json: {"fonts": {"default": ["file or path", ...], ...}}
  // Each name lists candidates, the first that exists wins.
  std::vector<std::string> candidates;
  std::string text, error;
  Value doc;
  if (readTextFile(root + "/assets/fonts/fonts.json", text) && parseJson(text, doc, error)) {
    const Value* fonts = doc.find("fonts");
    const Value* list = fonts ? fonts->find(name) : nullptr;
    if (!list && fonts) list = fonts->find("default");
    if (list && list->isArray())
      for (const Value& f : list->asArray())
        if (f.isString())
          candidates.push_back(f.asString()[0] == '/' ? f.asString() : root + "/assets/fonts/" + f.asString());
  }
  candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  for (const auto& c : candidates)
    if (SDL_RWops* rw = SDL_RWFromFile(c.c_str(), "rb")) {
      SDL_RWclose(rw);
      return c;
    }
  return {};
}

}  // namespace

struct RenderTarget::Impl {
  std::string root;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  std::vector<RenderTarget::Recipe> recipes;
  // Offscreen, each texture's opaque interior (opaqueInterior), by id: what
  // a copy of it hides of what was drawn before (OcclusionPlan). Found when
  // a plan first asks, which only a large upright opaque copy does: most
  // textures (turned, translucent, small) are never read for it, and a
  // texture made mid-play costs no search in the frame that makes it.
  struct Opaque {
    SoftRect rect;
    bool known = false;
  };
  std::vector<Opaque> opaque;
  SoftRect opaqueOf(std::size_t id) {
    Opaque& o = opaque[id];
    if (o.known) return o.rect;
    o.known = true;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* t = textures[id];
    if (SDL_QueryTexture(t, &format, &access, &w, &h) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
        (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) &&
        SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
      o.rect = opaqueInterior({static_cast<std::uint32_t*>(pixels), w, h, pitch});
      SDL_UnlockTexture(t);
    }
    return o.rect;
  }
  OcclusionPlan plan;
  bool skipCovered = true;
  RenderTarget::Recipe next;  // of the texture being made
  // Ids of released textures, used again first: texts re-rendered as they
  // change must not grow `textures` and `recipes` without end.
  std::vector<int> freeIds;
  PictureCache pictures;
  // Pictures being rasterised aside, by cache key, with what they are of.
  std::unique_ptr<RasterPool> pool;
  std::shared_ptr<RasterDiskCache> disk;
  struct Aside {
    PictureCache::Choice choice;
    std::string file;
    std::size_t asked = 0;  // its share of `asked`
  };
  std::unordered_map<std::uint64_t, Aside> aside;
  bool prefetching = false;
  // What a prefetch asked for that no worker makes: pictures (with no
  // workers) and texts, made on this thread between frames, a little at a
  // time (prefetchIdle). Each keeps its own copy of what it draws.
  struct Idle {
    PictureCache::Choice choice;  // a picture's; key 0: a text
    std::string file, bytes;      // a picture's, or a text's content and font
    std::uint64_t owner = 0;
    int px = 0, wrap = 0;
    bool spareOnly = false;
    std::size_t asked = 0;  // its share of `asked`
  };
  std::deque<Idle> idle;
  bool spareOnly = false;
  std::size_t asked = 0;  // bytes of the pictures prefetched within the budget, not kept yet
  // Bytes kept, and asked for by a prefetch within the budget.
  std::size_t committed() const { return pictures.bytes() + textBytes + asked; }
  bool spares(std::size_t bytes) const { return committed() + bytes <= pictures.budget(); }
  std::size_t textBytes = 0;  // of the shared texts' textures, within the pictures' budget
  // A rendered text, shared by every owner showing the same content, font,
  // size and wrap width; released when its last owner lets go.
  struct SharedText {
    TextureInfo tex;
    int owners = 0;
  };
  std::unordered_map<std::string, SharedText> shared;
  // What each owner shows, and its key into `shared`. The parts are kept
  // apart so that an unchanged text is recognised without making its key:
  // texts are asked for every frame.
  struct Owner {
    std::string content, font;
    int px = 0, wrap = 0;
    std::string name;
    SharedText* shown = nullptr;  // shared[name], which lives while it has owners
    // The same text at the other sizes it was shown at, oldest first, kept
    // while the content stays: a panel that pops in scales its texts through
    // the same sizes every time it opens, and would render each again.
    std::vector<std::string> sizes;
    // A pixel size asked for but not rendered yet: while it changes, the
    // text is drawn from `shown`, scaled (see text()).
    int pendingPx = 0, pendingWrap = 0;
    std::int64_t pendingSince = 0, pendingLast = 0;
  };
  static constexpr std::size_t sizesKept = 16;
  // Frames a text's new size must be asked for in a row before it is
  // rendered: an animated size changes every frame, and rendering each (a
  // font opened and the glyphs laid out at every size) is what made the
  // frames a panel pops in at the slowest of a run.
  static constexpr std::int64_t textRestFrames = 3;
  // The caller's frame numbers (beginFrame); a still, and texts asked for
  // outside a numbered frame, render every text at its size.
  std::int64_t textFrame = 0;
  bool textsNumbered = false, textStill = true;
  std::unordered_map<std::uint64_t, Owner> texts;
  // Fonts by name and pixel size, the least recently used closed beyond
  // `fontsKept`: a text scaled by an animation renders at many sizes, and
  // each open size holds its face's tables (some 80 kB).
  struct OpenFont {
    TTF_Font* font = nullptr;  // null: none found for the name (logged once)
    std::uint64_t used = 0;
  };
  static constexpr std::size_t fontsKept = 8;
  std::map<std::pair<std::string, int>, OpenFont> fonts;
  std::uint64_t fontUses = 0;
  std::map<std::string, std::string> fontFiles;
  std::map<std::string, std::string> fontStamps;  // textRecipe()'s part for each font name
  TextureInfo dot;
  bool ttf = false;
  // The clip execute() set last; none: the whole target.
  bool clipped = false;
  SDL_Rect clip{};

  ~Impl() {
    pool.reset();  // its workers stop before the renderer goes
    for (SDL_Texture* t : textures)
      if (t) SDL_DestroyTexture(t);
    for (auto& [_, f] : fonts)
      if (f.font) TTF_CloseFont(f.font);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (ttf) TTF_Quit();
  }

  // The format SDL_CreateTextureFromSurface gives a surface of `format`,
  // learnt once from a pixel of it.
  std::map<Uint32, Uint32> textureFormats;
  Uint32 textureFormatFor(Uint32 format) {
    auto it = textureFormats.find(format);
    if (it != textureFormats.end()) return it->second;
    Uint32 chosen = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, format);
    if (SDL_Texture* t = probe ? SDL_CreateTextureFromSurface(renderer, probe) : nullptr) {
      SDL_QueryTexture(t, &chosen, nullptr, nullptr, nullptr);
      SDL_DestroyTexture(t);
    }
    if (probe) SDL_FreeSurface(probe);
    return textureFormats[format] = chosen;
  }

  // Offscreen, a texture whose pixels softCopy() can read: a streaming one
  // of the format SDL would have chosen, holding the same pixels (null where
  // that cannot be made: the texture is then SDL's own).
  SDL_Texture* readableTexture(SDL_Surface* s) {
    const Uint32 f = s->format->format;
    if (!surface || (f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_ABGR8888) || SDL_MUSTLOCK(s) ||
        textureFormatFor(f) != f)
      return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer, f, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
    if (t && SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch) != 0) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
    return t;
  }

  // A copy of `t` written by softCopy(), or turned or flipped by softTurn(),
  // straight into the offscreen surface; false, with nothing drawn, where
  // SDL is to draw it.
  bool softCopy(SDL_Texture* t, const SDL_FRect& d, Rgba color, float angle, int flip, const SoftRect* only = nullptr) {
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    if (!surface || SDL_QueryTexture(t, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) ||
        SDL_GetTextureBlendMode(t, &blend) != 0 || blend != SDL_BLENDMODE_BLEND ||
        SDL_GetTextureScaleMode(t, &scale) != 0 || scale != SDL_ScaleModeNearest)
      return false;
    const bool turned = angle != 0 || flip != 0;
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    if (!turned && plain && int(d.w) == w && int(d.h) == h) return false;  // SDL's fast blit, whose rounding differs
    SDL_RenderFlush(renderer);                                             // what is queued before it lands first
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    bool done = false;
    if (SDL_LockSurface(surface) == 0) {
      const SoftRect c{clip.x, clip.y, clip.w, clip.h};
      const SoftPixels source{static_cast<std::uint32_t*>(pixels), w, h, pitch},
          target{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
      const bool abgr = format == SDL_PIXELFORMAT_ABGR8888;
      done = turned ? tb::softTurn(source, abgr, target, clipped ? &c : nullptr, d.x, d.y, d.w, d.h, angle, flip, color)
                    : tb::softCopy(source, abgr, target, clipped ? &c : nullptr, d.x, d.y, d.w, d.h, color, only);
      SDL_UnlockSurface(surface);
    }
    SDL_UnlockTexture(t);
    return done;
  }

  // A copy, by softCopy() where it can, else by SDL.
  void copy(SDL_Texture* t, const SDL_FRect& d, Rgba color, float angle, int flip) {
    if (softCopy(t, d, color, angle, flip)) return;
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    if (angle == 0 && flip == 0)
      SDL_RenderCopyF(renderer, t, nullptr, &d);
    else
      SDL_RenderCopyExF(renderer, t, nullptr, &d, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  }

  // An upright copy drawn only within `pieces`, each pixel as the whole
  // copy draws it: by softCopy(), by SDL clipped to each piece where the
  // copy is 1:1 (so clipping steps no differently), else whole.
  void copyPieces(SDL_Texture* t, const SDL_FRect& d, Rgba color, const Covered& plan) {
    if (softCopy(t, d, color, 0, 0, &plan.pieces[0])) {
      for (int k = 1; k < plan.count; ++k) softCopy(t, d, color, 0, 0, &plan.pieces[k]);
      return;
    }
    int w = 0, h = 0;
    if (SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0 || int(d.w) != w || int(d.h) != h) {
      copy(t, d, color, 0, 0);
      return;
    }
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    for (int k = 0; k < plan.count; ++k) {
      const SoftRect& p = plan.pieces[k];  // within the clip already
      const SDL_Rect piece{p.x, p.y, p.w, p.h};
      SDL_RenderSetClipRect(renderer, &piece);
      SDL_RenderCopyF(renderer, t, nullptr, &d);
    }
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
  }

  // A fill, of the whole rect or of the plan's pieces of it.
  void fill(const SDL_FRect& f, Rgba c, const Covered& plan) {
    if (plan.kind != Covered::Kind::Pieces) {
      c.a < 255 ? blendFill(f, c) : opaqueFill(f, c);
      return;
    }
    for (int k = 0; k < plan.count; ++k) {
      const SoftRect& p = plan.pieces[k];
      const SDL_FRect piece{float(p.x), float(p.y), float(p.w), float(p.h)};
      c.a < 255 ? blendFill(piece, c) : opaqueFill(piece, c);
    }
  }

  int adopt(SDL_Surface* s, TextureInfo& out) {
    out = {};
    if (!s) return -1;
    // A kept texture's pixels, in pages of their own (TexturePages).
    TexturePages::Scope pages;
    SDL_Texture* t = readableTexture(s);
    if (!t) t = SDL_CreateTextureFromSurface(renderer, s);
    if (t) {
      ++RenderStats::texturesMade;
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      int id;
      if (!freeIds.empty()) {
        id = freeIds.back();
        freeIds.pop_back();
        textures[static_cast<std::size_t>(id)] = t;
        recipes[static_cast<std::size_t>(id)] = next;
      } else {
        id = static_cast<int>(textures.size());
        textures.push_back(t);
        recipes.push_back(next);
      }
      out = {id, s->w, s->h};
      if (opaque.size() < textures.size()) opaque.resize(textures.size());
      opaque[static_cast<std::size_t>(id)] = {};
    }
    SDL_FreeSurface(s);
    return out.id;
  }

  // The rect SDL's software renderer fills for `f`: truncated, at least a
  // pixel, within the clip and the surface; false where that is nothing.
  bool fillRect(const SDL_FRect& f, SDL_Rect& rect) const {
    rect = {int(f.x), int(f.y), std::max(int(f.w), 1), std::max(int(f.h), 1)};
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (clipped && !SDL_IntersectRect(&bounds, &clip, &bounds)) return false;
    return SDL_IntersectRect(&rect, &bounds, &rect);
  }

  // An opaque fill on an offscreen surface, written here with ordinary
  // stores: SDL's streams its stores past the cache, which leaves every copy
  // drawn over a cleared screen next reading the surface back from memory.
  void opaqueFill(const SDL_FRect& f, Rgba c) {
    SDL_RenderFlush(renderer);  // what is queued before it lands first
    SDL_Rect rect;
    if (!fillRect(f, rect) || SDL_LockSurface(surface) != 0) return;
    const std::uint32_t p = 0xFF000000u | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
      std::fill_n(reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch) + rect.x,
                  rect.w, p);
    SDL_UnlockSurface(surface);
  }

  // A translucent fill on an offscreen surface, written here rather than by
  // SDL's software renderer: the very pixels its blend gives (the same rect,
  // clip and integer arithmetic), several times faster. A panel's full-screen
  // shade is otherwise a third of its frame.
  void blendFill(const SDL_FRect& f, Rgba c) {
    SDL_RenderFlush(renderer);  // what is queued before it lands first
    SDL_Rect rect;
    if (!fillRect(f, rect) || SDL_LockSurface(surface) != 0) return;
    softFill({static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch},
             {rect.x, rect.y, rect.w, rect.h}, c);
    SDL_UnlockSurface(surface);
  }

  // The texture of a raster made for `c` (from `s`, which it frees; null:
  // rasterising failed), kept in the cache.
  TextureInfo keep(const PictureCache::Choice& c, const std::string& file, SDL_Surface* s) {
    if (s) makeRoom(PictureCache::bytesFor(s->w, s->h));
    next = {file, {}, c.raster.width, c.raster.height, 0, 0};
    TextureInfo t;
    adopt(s, t);
    pictures.add(c, {t.id, t.width, t.height});
    return t;
  }

  void rasteriseAside(const PictureInfo& picture, const PictureCache::Choice& c, std::size_t share = 0) {
    if (!aside.try_emplace(c.key, Aside{c, picture.file, share}).second) return;
    asked += share;
    pool->submit(c.key, picture.bytes, c.raster.width, c.raster.height);
  }

  // The picture of an aside job, waited for (or made here if no worker has
  // started it).
  TextureInfo takeAside(std::unordered_map<std::uint64_t, Aside>::iterator job) {
    bool here = false;
    SDL_Surface* s = pool->take(job->first, &here);
    ++(here ? RenderStats::rasterisations : RenderStats::rasterisationsAside);
    const Aside a = std::move(job->second);
    aside.erase(job);
    asked -= a.asked;
    return keep(a.choice, a.file, s);
  }

  // Keeps the pictures the workers have finished.
  void collectAside() {
    if (!pool || aside.empty()) return;
    for (const RasterPool::Finished& f : pool->takeFinished()) {
      auto job = aside.find(f.key);
      ++RenderStats::rasterisationsAside;
      asked -= job->second.asked;
      keep(job->second.choice, job->second.file, f.surface);
      aside.erase(job);
    }
  }

  // Evicts pictures for a texture of `bytes` about to be made.
  void makeRoom(std::size_t bytes) {
    pictures.makeRoom(bytes, textBytes, [this](int id) {
      TextureInfo gone{id, 0, 0};
      release(gone);
    });
  }

  void release(TextureInfo& t) {
    if (t.id >= 0 && textures[static_cast<std::size_t>(t.id)]) {
      SDL_DestroyTexture(textures[static_cast<std::size_t>(t.id)]);
      textures[static_cast<std::size_t>(t.id)] = nullptr;
      recipes[static_cast<std::size_t>(t.id)] = {};
      freeIds.push_back(t.id);
    }
    t = {};
  }

  void unshare(const std::string& name) {
    auto it = shared.find(name);
    if (it == shared.end() || --it->second.owners > 0) return;
    if (it->second.tex.id >= 0) textBytes -= PictureCache::bytesFor(it->second.tex.width, it->second.tex.height);
    release(it->second.tex);
    shared.erase(it);
  }

  void letGo(Owner& o) {
    unshare(o.name);
    for (const std::string& n : o.sizes) unshare(n);
    o.sizes.clear();
  }

  // As letGo(), but the texture of the text the owner shows is handed back
  // rather than destroyed where no other owner shares it: a text that
  // changes (a score) is written into it when the new rendering has its
  // size, and a texture made and destroyed, its pages mapped and unmapped,
  // was most of what a score's change cost its frame.
  TextureInfo letGoKeeping(Owner& o) {
    TextureInfo kept;
    auto it = shared.find(o.name);
    if (it != shared.end() && it->second.owners == 1 && it->second.tex.id >= 0) {
      kept = it->second.tex;
      textBytes -= PictureCache::bytesFor(kept.width, kept.height);
      shared.erase(it);
    } else {
      unshare(o.name);
    }
    for (const std::string& n : o.sizes) unshare(n);
    o.sizes.clear();
    return kept;
  }

  // Writes `s` into the texture `t` where it has the surface's size and
  // format, freeing `s`; false, with both as they were, where it does not.
  bool rewrite(const TextureInfo& t, SDL_Surface* s) {
    SDL_Texture* tex = textures[static_cast<std::size_t>(t.id)];
    Uint32 format = 0;
    int w = 0, h = 0;
    if (!s || SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0 || w != s->w || h != s->h ||
        format != s->format->format || SDL_MUSTLOCK(s) || SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch) != 0)
      return false;
    recipes[static_cast<std::size_t>(t.id)] = next;
    opaque[static_cast<std::size_t>(t.id)] = {};
    SDL_FreeSurface(s);
    return true;
  }

  // The owner's rendering nearest to `px`, scaled to it: the smallest at or
  // above it (a rendering scaled down stays sharp), else the largest.
  TextureInfo scaledText(const Owner& o, int px) const {
    TextureInfo best = o.shown->tex;
    int bestPx = o.px;
    for (const std::string& n : o.sizes) {
      auto it = shared.find(n);
      if (it == shared.end() || it->second.tex.id < 0) continue;
      // A name ends in "\0px:wrap".
      const int p = std::atoi(n.c_str() + n.rfind('\0') + 1);
      if (p <= 0) continue;
      if (bestPx >= px ? (p >= px && p < bestPx) : p > bestPx) {
        best = it->second.tex;
        bestPx = p;
      }
    }
    const double k = double(px) / double(bestPx);
    return {best.id, std::max(1, int(std::lround(best.width * k))), std::max(1, int(std::lround(best.height * k)))};
  }

  // The wrap width a text is rendered at: a width it fits within draws it as
  // one line, the same pixels at any such width, so all of them are one
  // texture (a box that pulses around its text would render it every frame).
  int wrapFor(const std::string& content, const std::string& fontName, int px, int wrapWidth) {
    if (wrapWidth <= 0 || content.find('\n') != std::string::npos) return wrapWidth;
    TTF_Font* f = font(fontName, px);
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, content.c_str(), &w, &h) != 0 || w > wrapWidth) return wrapWidth;
    return std::max(w, 1);
  }

  const std::string& fontFileOf(const std::string& name) {
    auto file = fontFiles.find(name);
    if (file == fontFiles.end()) file = fontFiles.emplace(name, fontFile(root, name)).first;
    return file->second;
  }

  // All a text's rendering is made of, as the disk cache's key: the font's
  // file (its path, size and time of change), SDL_ttf's and FreeType's
  // versions, the size, the wrap width asked for and the text. Empty when the
  // font has no file.
  std::string textRecipe(const std::string& fontName, const std::string& content, int px, int wrapWidth) {
    auto stamp = fontStamps.find(fontName);
    if (stamp == fontStamps.end()) {
      const std::string& file = fontFileOf(fontName);
      std::string s;
      std::error_code ec;
      const auto bytes = std::filesystem::file_size(file, ec);
      const auto time = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(file, ec);
      if (!ttf) ttf = TTF_Init() == 0;  // FreeType tells its version once started
      if (!file.empty() && !ec && ttf) {
        const SDL_version* v = TTF_Linked_Version();
        int ftMajor = 0, ftMinor = 0, ftPatch = 0;
        TTF_GetFreeTypeVersion(&ftMajor, &ftMinor, &ftPatch);
        s = "text\n" + file + "\n" + std::to_string(static_cast<unsigned long long>(bytes)) + "\n" +
            std::to_string(static_cast<long long>(time.time_since_epoch().count())) + "\nSDL_ttf " +
            std::to_string(v->major) + "." + std::to_string(v->minor) + "." + std::to_string(v->patch) + "\nFreeType " +
            std::to_string(ftMajor) + "." + std::to_string(ftMinor) + "." + std::to_string(ftPatch) + "\n";
      }
      stamp = fontStamps.emplace(fontName, std::move(s)).first;
    }
    if (stamp->second.empty()) return {};
    return stamp->second + std::to_string(px) + "\n" + std::to_string(wrapWidth) + "\n" + content;
  }

  TTF_Font* font(const std::string& name, int px) {
    if (!ttf) ttf = TTF_Init() == 0;
    if (!ttf) return nullptr;
    auto key = std::make_pair(name, px);
    if (auto it = fonts.find(key); it != fonts.end()) {
      it->second.used = ++fontUses;
      return it->second.font;
    }
    const std::string& file = fontFileOf(name);
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
    if (!f) Log::error("text: no font for '" + name + "'");
    if (f && fonts.size() >= fontsKept) {
      auto oldest = fonts.end();
      for (auto it = fonts.begin(); it != fonts.end(); ++it)
        if (it->second.font && (oldest == fonts.end() || it->second.used < oldest->second.used)) oldest = it;
      if (oldest != fonts.end()) {
        TTF_CloseFont(oldest->second.font);
        fonts.erase(oldest);
      }
    }
    fonts.emplace(key, OpenFont{f, ++fontUses});
    return f;
  }
};

RenderTarget::RenderTarget(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RenderTarget::~RenderTarget() = default;

std::unique_ptr<RenderTarget> RenderTarget::offscreen(int w, int h, const std::string& dataRoot) {
  auto impl = std::make_unique<Impl>();
  impl->root = dataRoot;
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  impl->renderer = impl->surface ? SDL_CreateSoftwareRenderer(impl->surface) : nullptr;
  if (!impl->renderer) {
    Log::error(std::string("offscreen drawing: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<RenderTarget>(new RenderTarget(std::move(impl)));
}

std::unique_ptr<RenderTarget> RenderTarget::forWindow(void* sdlWindow, const std::string& dataRoot) {
  auto impl = std::make_unique<Impl>();
  impl->root = dataRoot;
  impl->window = static_cast<SDL_Window*>(sdlWindow);
  // No SDL_RENDERER_ACCELERATED: SDL picks the best renderer and falls back to software.
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
  if (!impl->renderer) {
    Log::error(std::string("window drawing: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<RenderTarget>(new RenderTarget(std::move(impl)));
}

int RenderTarget::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int RenderTarget::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

bool RenderTarget::resize(int w, int h) {
  if (!impl_->surface) return false;
  if (impl_->surface->w == w && impl_->surface->h == h) return true;
  // A software renderer draws into one surface for good: a new size is a new
  // renderer, and the textures of the old one go with it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    if (s) SDL_FreeSurface(s);
    return false;
  }
  for (SDL_Texture*& t : impl_->textures)
    if (t) SDL_DestroyTexture(t);
  impl_->textures.clear();
  impl_->recipes.clear();
  impl_->freeIds.clear();
  impl_->pictures.clear();
  impl_->textBytes = 0;
  impl_->shared.clear();
  impl_->texts.clear();
  impl_->idle.clear();
  impl_->asked = 0;
  for (auto& [_, a] : impl_->aside) a.asked = 0;
  impl_->dot = {};
  impl_->textureFormats.clear();
  SDL_DestroyRenderer(impl_->renderer);
  SDL_FreeSurface(impl_->surface);
  impl_->surface = s;
  impl_->renderer = r;
  return true;
}

TextureInfo RenderTarget::picture(const PictureInfo& picture, int pictureId, int w, int h) {
  if (pictureId < 0) return {};
  Impl& m = *impl_;
  PictureCache& cache = m.pictures;
  if (m.prefetching) {
    const std::uint64_t key = PictureCache::fineKey(pictureId, w, h);
    if (cache.keeps(key)) return {};
    const PictureCache::Choice c{false, {-1, PictureCache::fineStep(w), PictureCache::fineStep(h)}, key};
    const bool queued =
        m.pool ? m.aside.count(key) > 0
               : std::any_of(m.idle.begin(), m.idle.end(), [key](const Impl::Idle& i) { return i.choice.key == key; });
    const std::size_t bytes = PictureCache::bytesFor(c.raster.width, c.raster.height);
    if (queued || (m.spareOnly && !m.spares(bytes))) return {};
    const std::size_t share = m.spareOnly ? bytes : 0;
    if (m.pool) {
      m.rasteriseAside(picture, c, share);
    } else {
      m.idle.push_back({c, picture.file, picture.bytes, 0, 0, 0, false, share});
      m.asked += share;
    }
    return {};
  }
  const PictureCache::Choice c = cache.choose(pictureId, w, h, picture.width, picture.height);
  if (c.kept) return {c.raster.texture, c.raster.width, c.raster.height};
  const bool moving = m.pool && !cache.still();
  if (auto job = m.aside.find(c.key); job != m.aside.end()) {
    if (moving && !m.pool->done(c.key))
      if (const PictureCache::Choice n = cache.nearest(pictureId, w, h); n.kept)
        return {n.raster.texture, n.raster.width, n.raster.height};
    return m.takeAside(job);
  }
  if (moving)
    if (const PictureCache::Choice n = cache.nearest(pictureId, w, h); n.kept) {
      m.rasteriseAside(picture, c);
      return {n.raster.texture, n.raster.width, n.raster.height};
    }
  ++RenderStats::rasterisations;
  return m.keep(c, picture.file, rasteriseKept(picture.bytes, c.raster.width, c.raster.height, m.disk.get()));
}

bool RenderTarget::prefetchIdle(std::size_t pixels) {
  Impl& m = *impl_;
  std::size_t spent = 0;
  while (!m.idle.empty() && spent < pixels) {
    const Impl::Idle job = std::move(m.idle.front());
    m.idle.pop_front();
    m.asked -= job.asked;
    if (job.choice.key == 0) {
      // Drawn since it was asked for, or at another size: the owner's own.
      if (m.texts.count(job.owner)) continue;
      // At most a line of letters as wide as they are high: left to be
      // rendered when shown if that would not fit.
      const std::size_t most = PictureCache::bytesFor(job.px * int(job.bytes.size()), job.px * 3 / 2 + 1);
      if (job.spareOnly && !m.spares(most)) continue;
      const TextureInfo t = text(job.owner, job.bytes, job.file, job.px, job.wrap);
      // A font laid out costs as much as a share of pictures, however few its pixels.
      spent += std::max(std::size_t(std::max(t.width, 1)) * std::size_t(std::max(t.height, 1)), pixels);
      continue;
    }
    const std::size_t area = std::size_t(job.choice.raster.width) * std::size_t(job.choice.raster.height);
    if (m.pictures.keeps(job.choice.key) || area > 4 * pixels) continue;
    ++RenderStats::rasterisations;
    m.keep(job.choice, job.file,
           rasteriseKept(job.bytes, job.choice.raster.width, job.choice.raster.height, m.disk.get()));
    spent += area;
  }
  return !m.idle.empty();
}

void RenderTarget::useRasterWorkers(int workers) {
  Impl& m = *impl_;
  if (m.pool && m.pool->workers() == workers) return;
  // What the old pool was at is made here, so that no job is lost.
  while (!m.aside.empty()) m.takeAside(m.aside.begin());
  m.pool = workers > 0 ? std::make_unique<RasterPool>(workers) : nullptr;
  m.pictures.setLastRastersGoLast(m.pool != nullptr);
  if (m.pool) m.pool->useDiskCache(m.disk);
}

void RenderTarget::useDiskCache(std::shared_ptr<RasterDiskCache> disk) {
  impl_->disk = std::move(disk);
  if (impl_->pool) impl_->pool->useDiskCache(impl_->disk);
}

bool RenderTarget::hasRasterWorkers() const { return impl_->pool != nullptr; }

void RenderTarget::setPrefetching(bool on, bool spareOnly) {
  impl_->prefetching = on;
  impl_->spareOnly = on && spareOnly;
}

std::size_t RenderTarget::rasterisingAside() const {
  std::size_t n = 0;
  for (const auto& [key, _] : impl_->aside) n += !impl_->pool->done(key);
  return n;
}

TextureInfo RenderTarget::text(std::uint64_t key, const std::string& content, const std::string& font, int px,
                               int wrapWidth) {
  if (impl_->prefetching) {
    // Only an owner that has shown nothing yet: what one shows is its own.
    if (!content.empty() && px > 0 && !impl_->texts.count(key))
      impl_->idle.push_back({{}, font, content, key, px, wrapWidth, impl_->spareOnly});
    return {};
  }
  if (content.empty() || px <= 0) {
    forgetText(key);
    return {};
  }
  auto [owner, fresh] = impl_->texts.try_emplace(key);
  Impl::Owner& o = owner->second;
  if (!fresh && o.px == px && o.wrap == wrapWidth && o.content == content && o.font == font) return o.shown->tex;
  if (!fresh && px != o.px && o.content == content && o.font == font && o.shown->tex.id >= 0 && impl_->textsNumbered &&
      !impl_->textStill) {
    const std::int64_t f = impl_->textFrame;
    if (px != o.pendingPx || wrapWidth != o.pendingWrap || o.pendingLast + 1 < f) {
      o.pendingPx = px;
      o.pendingWrap = wrapWidth;
      o.pendingSince = f;
    }
    o.pendingLast = f;
    if (f - o.pendingSince < Impl::textRestFrames) {
      return impl_->scaledText(o, px);
    }
  }
  // A scene's first frame reads its texts back from the disk cache where it
  // keeps them (with the wrap width each was laid out at): no font is opened
  // for them. Later frames render as they go.
  std::string recipe;
  SDL_Surface* kept = nullptr;
  int wrap = 0;
  if (impl_->disk && impl_->disk->saving()) {
    recipe = impl_->textRecipe(font, content, px, wrapWidth);
    if (!recipe.empty()) kept = impl_->disk->load(recipe, px, wrapWidth, &wrap);
  }
  if (!kept) wrap = impl_->wrapFor(content, font, px, wrapWidth);
  std::string name = content;
  name.push_back('\0');
  name += font;
  name.push_back('\0');
  name += std::to_string(px) + ":" + std::to_string(wrap);
  if (!fresh && o.content == content && o.font == font) {
    if (name == o.name) {  // a box resized around a text that fits it
      o.px = px;
      o.wrap = wrapWidth;
      return o.shown->tex;
    }
    // Another size of the same text: the one shown so far is kept.
    auto kept = std::find(o.sizes.begin(), o.sizes.end(), name);
    if (kept != o.sizes.end()) {
      std::swap(*kept, o.name);
      o.px = px;
      o.wrap = wrapWidth;
      o.shown = &impl_->shared[o.name];
      return o.shown->tex;
    }
    if (o.sizes.size() == Impl::sizesKept) {
      impl_->unshare(o.sizes.front());
      o.sizes.erase(o.sizes.begin());
    }
    o.sizes.push_back(std::move(o.name));
  }
  TextureInfo reuse = !fresh && (o.content != content || o.font != font) ? impl_->letGoKeeping(o) : TextureInfo{};
  Impl::SharedText& e = impl_->shared[name];
  ++e.owners;
  o.content = content;
  o.font = font;
  o.px = px;
  o.wrap = wrapWidth;
  o.name = std::move(name);
  o.shown = &e;
  if (e.tex.id >= 0) {
    if (kept) SDL_FreeSurface(kept);
    impl_->release(reuse);
    return e.tex;
  }
  SDL_Surface* s = kept;
  if (!s) {
    TTF_Font* f = impl_->font(font, px);
    if (!f) {
      impl_->release(reuse);
      return e.tex;
    }
    SDL_Color white{255, 255, 255, 255};
    s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, content.c_str(), white, static_cast<Uint32>(wrap))
                 : TTF_RenderUTF8_Blended(f, content.c_str(), white);
    ++RenderStats::textRenders;
    if (!recipe.empty()) impl_->disk->save(recipe, px, wrapWidth, s, wrap);
  }
  impl_->next = {impl_->fontFileOf(font), content, 0, 0, px, wrap};
  if (reuse.id >= 0 && impl_->rewrite(reuse, s)) {
    e.tex = reuse;
    impl_->textBytes += PictureCache::bytesFor(e.tex.width, e.tex.height);
    return e.tex;
  }
  impl_->release(reuse);
  if (s) impl_->makeRoom(PictureCache::bytesFor(s->w, s->h));
  if (impl_->adopt(s, e.tex) >= 0) impl_->textBytes += PictureCache::bytesFor(e.tex.width, e.tex.height);
  return e.tex;
}

void RenderTarget::forgetText(std::uint64_t key) {
  auto it = impl_->texts.find(key);
  if (it == impl_->texts.end()) return;
  impl_->letGo(it->second);
  impl_->texts.erase(it);
}

void RenderTarget::forgetTexts(const std::function<bool(std::uint64_t key)>& gone) {
  for (auto it = impl_->texts.begin(); it != impl_->texts.end();) {
    if (gone(it->first)) {
      impl_->letGo(it->second);
      it = impl_->texts.erase(it);
    } else {
      ++it;
    }
  }
}

RenderTarget::CacheSizes RenderTarget::cacheSizes() const {
  CacheSizes c;
  c.textOwners = impl_->texts.size();
  c.texts = impl_->shared.size();
  c.pictures = impl_->pictures.size();
  c.pictureBytes = impl_->pictures.bytes();
  c.textBytes = impl_->textBytes;
  c.textureSlots = impl_->textures.size();
  for (SDL_Texture* t : impl_->textures)
    if (t) ++c.liveTextures;
  return c;
}

TextureInfo RenderTarget::dot() {
  if (impl_->dot.id >= 0) return impl_->dot;
  // A soft-edged white disc, tinted per particle.
  constexpr int n = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return {};
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * n / 2, 0.0f, 1.0f);
      px[y * (s->pitch / 4) + x] = (Uint32(a * 255) << 24) | 0xFFFFFFu;
    }
  impl_->next = {};
  impl_->adopt(s, impl_->dot);
  return impl_->dot;
}

void RenderTarget::beginFrame(std::int64_t frameNumber) {
  impl_->pictures.beginFrame(frameNumber);
  impl_->textStill = !impl_->textsNumbered || frameNumber != impl_->textFrame + 1;
  impl_->textFrame = frameNumber;
  impl_->textsNumbered = true;
  impl_->collectAside();
}

void RenderTarget::execute(const DrawList& list) {
  SDL_Renderer* r = impl_->renderer;
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  Impl& m = *impl_;
  const bool culled = m.surface && m.skipCovered;
  if (culled)
    m.plan.make(list, m.surface->w, m.surface->h, [&m](int id) {
      OcclusionPlan::Cover c;
      const auto i = static_cast<std::size_t>(id);
      if (i < m.opaque.size() && m.textures[i]) {
        c.opaque = m.opaqueOf(i);
        SDL_QueryTexture(m.textures[i], nullptr, nullptr, &c.width, &c.height);
      }
      return c;
    });
  static const Covered whole;
  for (std::size_t i = 0; i < list.cmds.size(); ++i) {
    const DrawCmd& c = list.cmds[i];
    const Covered& covered = culled ? m.plan[i] : whole;
    if (covered.kind != Covered::Kind::Draw) ++RenderStats::coveredCommands;
    if (covered.kind == Covered::Kind::Skip) continue;
    SDL_FRect dst{c.dst.x, c.dst.y, c.dst.w, c.dst.h};
    SDL_Texture* t = c.texture >= 0 ? impl_->textures[static_cast<std::size_t>(c.texture)] : nullptr;
    switch (c.kind) {
      case DrawCmd::Kind::Fill:
        // Blending an opaque colour gives that colour exactly, at several
        // times the cost of writing it: a full-screen clear is a third of a
        // frame on a software renderer.
        if (impl_->surface) {
          m.fill(dst, c.color, covered);
          break;
        }
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(r, &dst);
        if (c.color.a == 255) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        break;
      case DrawCmd::Kind::Copy:
        if (!t) break;
        if (covered.kind == Covered::Kind::Pieces)
          m.copyPieces(t, dst, c.color, covered);
        else
          m.copy(t, dst, c.color, c.angle, c.flip);
        break;
      case DrawCmd::Kind::Geometry: {
        if (!t) break;
        SDL_Vertex v[4];
        std::memcpy(v, &list.vertices[static_cast<std::size_t>(c.firstVertex)], sizeof v);
        SDL_RenderGeometry(r, t, v, 4, indices, 6);
        break;
      }
      case DrawCmd::Kind::Clip: {
        SDL_Rect clip{int(std::floor(c.dst.x)), int(std::floor(c.dst.y)), int(std::ceil(c.dst.w)),
                      int(std::ceil(c.dst.h))};
        SDL_RenderSetClipRect(r, &clip);
        impl_->clipped = true;
        impl_->clip = clip;
        break;
      }
      case DrawCmd::Kind::Unclip:
        SDL_RenderSetClipRect(r, nullptr);
        impl_->clipped = false;
        break;
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  impl_->clipped = false;
  impl_->pictures.endFrame();
  impl_->textStill = true;  // until the next numbered frame begins
}

void RenderTarget::present() {
  if (impl_->window) SDL_RenderPresent(impl_->renderer);
}

bool RenderTarget::savePng(const std::string& file) {
  const int w = width(), h = height();
  // The frame in the PNG writer's own pixel order, which it writes as it is
  // (any other it converts into a copy of its own). Made for each screenshot
  // and let go after: screenshots are rare, and a screen-sized buffer kept
  // from the first one on is memory the rest of a long session pays for.
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  const SDL_Surface* s = impl_->surface;
  bool read = c && (s ? SDL_ConvertPixels(w, h, s->format->format, s->pixels, s->pitch, c->format->format, c->pixels,
                                          c->pitch) == 0
                      : SDL_RenderReadPixels(impl_->renderer, nullptr, c->format->format, c->pixels, c->pitch) == 0);
  bool ok = read && IMG_SavePNG(c, file.c_str()) == 0;
  if (read && !ok) Log::error("screenshot: cannot write " + file + ": " + SDL_GetError());
  if (c) SDL_FreeSurface(c);
  return ok;
}

void RenderTarget::setTextureBudget(std::size_t bytes) { impl_->pictures.setBudget(bytes); }

void RenderTarget::setSkipCovered(bool on) { impl_->skipCovered = on; }

const RenderTarget::Recipe& RenderTarget::recipe(int id) const { return impl_->recipes[static_cast<std::size_t>(id)]; }

void* RenderTarget::nativeRenderer() const { return impl_->renderer; }
void* RenderTarget::nativeTexture(int id) const {
  return id >= 0 && static_cast<std::size_t>(id) < impl_->textures.size()
             ? impl_->textures[static_cast<std::size_t>(id)]
             : nullptr;
}

}  // namespace tb
