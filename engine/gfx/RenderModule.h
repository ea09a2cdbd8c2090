#pragma once
// Draws the frame: the main camera's background, sprites and particles in
// sorting order, the draw layers (UI), the debug GUI's buttons, then the
// overlays (toasts, banners, full-screen screens) above everything. In a
// window it draws every frame; headless it draws only when a screenshot is
// asked for, into a software surface of the screen's size. Its late step
// advances particles and camera shakes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Module.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/RenderTarget.h"

namespace tb {

class Camera;
class RasterDiskCache;
class CameraShaker;
class ParticleEffect;
class SpriteRenderer;

class RenderModule : public Module {
 public:
  RenderModule();
  ~RenderModule() override;

  // Headless, draw every frame into the offscreen surface as a window would
  // (long runs and benchmarks that must pay for drawing).
  void drawHeadless(bool on) { drawHeadless_ = on; }
  // Keeps the pictures each scene's first frame rasterises in `disk` (null:
  // nowhere), for the next start to read back.
  void keepRastersIn(std::shared_ptr<RasterDiskCache> disk) { disk_ = std::move(disk); }

  void lateUpdate(World& world) override;
  void render(World& world) override;
  void sceneLoaded(World& world) override;

  // Builds this frame's draw list for `target` (no SDL call but texture
  // creation), then issues it.
  void buildFrame(World& world, RenderTarget& target, DrawList& list);
  void drawFrame(World& world, RenderTarget& target);
  // The software surface of the screen's size, made on first use.
  RenderTarget* offscreen(World& world);
  // Draws the world as it stands into the offscreen surface and writes a PNG.
  bool capture(World& world, const std::string& pngFile);
  const DrawList& lastList() const { return list_; }

  void add(Camera& c);
  void remove(Camera& c);
  void add(SpriteRenderer& s);
  void remove(SpriteRenderer& s);
  void add(ParticleEffect& p);
  void remove(ParticleEffect& p);
  void add(CameraShaker& s);
  void remove(CameraShaker& s);

  Camera* mainCamera(const World& world) const;

 private:
  struct Item {
    int layer, order;
    std::uint32_t seq;
    Handle component;
    bool particles;
  };
  void install(World& world);
  void compose(World& world, RenderTarget& target, DrawList& list);
  // Starts rasterising, on the target's workers, the pictures the scene just
  // loaded draws first.
  void prefetch(World& world, RenderTarget& target);
  // After a scene's first frame: starts the pictures of what it hides
  // (sprites switched off, the pictures sprites' components hold to give
  // them, what draw layers hide) at the sizes they would be drawn at, on the
  // workers, and with none or for texts, on this thread after each frame a
  // little at a time (RenderTarget::prefetchIdle).
  void prefetchHidden(World& world, RenderTarget& target);
  void drawScene(World& world, class Painter& painter, const PixelRect& viewport);
  void drawDebugAndOverlays(World& world, class Painter& painter, float pixelsPerPoint);

  // Pixels made on this thread after a frame for what a prefetch left
  // waiting: well under a millisecond of rasterising (some 80 ns a pixel),
  // so that frames of play on one processor keep their pace.
  static constexpr std::size_t idlePixels = 8 * 1024;

  std::vector<Handle> cameras_, sprites_, particles_, shakers_;
  // The same effects and shakers for the late step: a component is in these
  // lists only while it is switched on, and so alive.
  std::vector<ParticleEffect*> steppedParticles_;
  std::vector<CameraShaker*> steppedShakers_;
  std::vector<std::uint32_t> spriteSeq_, particleSeq_;
  std::uint32_t nextSeq_ = 0;
  std::vector<Item> items_;
  DrawList list_;
  std::unique_ptr<RenderTarget> offscreen_;
  std::shared_ptr<RasterDiskCache> disk_;
  bool firstFramePending_ = false;  // the scene loaded last has not been drawn yet
  bool writePending_ = false;       // its first frame's rasters are not written yet
  bool drawHeadless_ = false;
  bool hiddenPending_ = false;
  bool installed_ = false;
  std::uint64_t lastPresent_ = 0;
};

}  // namespace tb
