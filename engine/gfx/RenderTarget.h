#pragma once
// Where a frame is drawn: a window's renderer, or a software renderer over an
// SDL surface (no video subsystem needed, so it works headless and for
// screenshots). Owns the textures drawn on it: pictures rasterised as the
// picture cache chooses (PictureCache.h: crisp at the sizes a picture rests
// at, a few shared rasters for animated sizes, within a byte budget), texts
// rendered once per content and size, and the particle dot.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/DrawList.h"
#include "engine/gfx/SpriteAsset.h"

namespace tb {

class RasterDiskCache;

struct TextureInfo {
  int id = -1;
  int width = 0, height = 0;
};

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class RenderTarget {
 public:
  // A software surface of w x h pixels; null (logged) when SDL refuses.
  static std::unique_ptr<RenderTarget> offscreen(int w, int h, const std::string& dataRoot);
  // The renderer of an SDL window (an SDL_Window*, kept opaque here).
  static std::unique_ptr<RenderTarget> forWindow(void* sdlWindow, const std::string& dataRoot);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int width() const;
  int height() const;
  // Offscreen only: a new surface of that size (textures are kept).
  bool resize(int w, int h);

  // The picture rasterised at or a little above w x h pixels; id -1 when it
  // cannot be drawn. `pictureId` is the picture library's (>= 0). The texture
  // stays valid until the next execute(): a later frame may have evicted it.
  //
  // With raster workers (useRasterWorkers), a size that a picture with other
  // rasters needs while it moves (or once it rests) is rasterised aside, and
  // until it is ready the picture is drawn from its nearest raster, scaled:
  // play makes no raster on this thread but of a picture seen for the very
  // first time. A first frame, and a still (beginFrame), draw each picture
  // at its own size as without workers, waiting for one already at it.
  TextureInfo picture(const PictureInfo& picture, int pictureId, int w, int h);
  // Rasterises pictures on `workers` threads from now on (0: on this one).
  void useRasterWorkers(int workers);
  bool hasRasterWorkers() const;
  // Pictures are read from `disk` where it keeps them, and what is
  // rasterised is saved to it (null: none).
  void useDiskCache(std::shared_ptr<RasterDiskCache> disk);
  // While on, picture() only starts the rasters a first frame would make, on
  // the workers, and draws nothing: a frame built so before the first is
  // drawn has its pictures made meanwhile. With no workers the pictures, and
  // the texts of owners that have shown none yet (with or without workers),
  // wait for prefetchIdle(). `spareOnly` asks only for what fits the texture
  // budget beside what is kept and asked for already: what is hidden must
  // not push out what is drawn, nor what was hidden and asked for before.
  void setPrefetching(bool on, bool spareOnly = false);
  // Makes, on this thread, what a prefetch left waiting, oldest first, until
  // about `pixels` pixels are made (a text counts as all of them at
  // least; at least one picture or text when any waits): called after a
  // frame is issued, a little every frame, so that what a scene hides is
  // ready before it is shown without a frame that makes it all. A picture of
  // more than four times `pixels` is not made here but when drawn, as it
  // would be without a prefetch: no frame of play waits long for it. True while more
  // waits. The pixels are those a frame drawing them at that size makes.
  bool prefetchIdle(std::size_t pixels);
  // Pictures the workers have not finished yet (for tests and benchmarks).
  std::size_t rasterisingAside() const;
  // The bytes of textures kept, pictures and texts together: beyond it the
  // least recently drawn pictures go (PictureCache::defaultBudget until set).
  // Texts are kept while shown, so they only ever push pictures out.
  void setTextureBudget(std::size_t bytes);
  // Offscreen, whether what a later command covers opaquely is left undrawn
  // (Occlusion.h; on until set): the frame's pixels are the same either way.
  void setSkipCovered(bool on);
  // The text rendered in `font` at `px` pixels, wrapped at `wrapWidth` (0: one
  // line). `key` names the text's owner: it is rendered again only when the
  // owner's content or font changes, or at a size or wrap width the owner has
  // not shown since then (a few such sizes are kept per owner, so that a text
  // scaled by an animation renders each size once).
  // Owners showing the same content, font, size and wrap width share one
  // texture.
  //
  // In numbered frames (beginFrame) that follow one another, a text whose
  // pixel size changes while its content stays is drawn from its last
  // rendering, scaled to the new size (the texture returned is that one, with
  // the scaled width and height to draw it at), until the new size has been
  // asked for a few frames in a row: an animated size renders no texture, and
  // a text at rest is its exact rendering. A still renders every size.
  TextureInfo text(std::uint64_t key, const std::string& content, const std::string& font, int px, int wrapWidth);
  // Owners come and go with their objects: their texts must be let go of, or
  // every scene load would keep the textures of the scene before.
  void forgetText(std::uint64_t key);
  // Forgets every owner for which `gone` holds.
  void forgetTexts(const std::function<bool(std::uint64_t key)>& gone);
  struct CacheSizes {
    std::size_t textOwners = 0, texts = 0, pictures = 0, pictureBytes = 0, textBytes = 0, liveTextures = 0,
                textureSlots = 0;
  };
  CacheSizes cacheSizes() const;
  TextureInfo dot();

  // The number of the frame about to be drawn, where the caller counts
  // frames. A frame that does not follow the last one drawn (a still for a
  // screenshot, after frames that were not drawn) rasterises each picture at
  // the size it is drawn at, as in a first frame: nothing tells what moves.
  void beginFrame(std::int64_t frameNumber);
  void execute(const DrawList& list);
  void present();
  bool savePng(const std::string& file);

  // For the benchmark's bare replay: the SDL_Renderer*, SDL_Texture* and
  // what each texture was made from.
  void* nativeRenderer() const;
  void* nativeTexture(int id) const;
  struct Recipe {
    std::string file;  // an SVG picture, or a font for a text
    std::string text;
    int width = 0, height = 0, px = 0, wrap = 0;
  };
  const Recipe& recipe(int id) const;

 private:
  struct Impl;
  explicit RenderTarget(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tb
