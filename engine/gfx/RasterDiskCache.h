#pragma once
// Rasterised pictures kept on disk between runs, so that a start draws its
// first frame from pixels read back rather than rasterised again (the
// backdrop alone is most of a first frame's work).
//
// An entry is exactly the surface the rasteriser made (rasteriseSvg(), bands
// and all) for one picture text at one requested size. Its file carries the
// picture's whole text, the requested size, the rasteriser's versions (this
// cache's format and band plan, SDL's and SDL_image's), the surface's size
// and pixel format, and a checksum over all of it: a file that is missing,
// short, longer, corrupt or made by another rasteriser, or of another picture
// that shares its name, is not used (the picture is rasterised and the entry
// written again).
//
// Entries are saved only while a scene's first frame is being made
// (beginScene() to endScene()): those are the rasters a start waits for;
// what play rasterises later is not worth the disk. Saves are written by a
// thread of the cache's own once write() lets it (the frame after, so that
// the first frame does not share its processors with the writing), or at
// the latest when the cache goes. The folder is kept within a
// byte budget: beyond it the oldest files go.
//
// Each scene's first frame leaves a list of the entries it used, so that a
// start can read them (preload()) on a thread of their own while the scene
// is still being built; load() then hands over what was read, once the
// picture's text and size are found to be the entry's.
//
// load() and save() may be called from any thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace tb {

class RasterDiskCache {
 public:
  // Bump when anything changes the pixels rasteriseSvg() makes for the same
  // text and size (the band plan, the way a picture is cut or copied).
  static constexpr std::uint32_t formatVersion = 1;
  static constexpr std::size_t defaultBudget = 32u << 20;

  // `folder` is made on the first write.
  explicit RasterDiskCache(std::string folder, std::size_t budgetBytes = defaultBudget);
  // Writes what is queued (once writing was let), then stops.
  ~RasterDiskCache();
  RasterDiskCache(const RasterDiskCache&) = delete;
  RasterDiskCache& operator=(const RasterDiskCache&) = delete;

  // Whether an entry's file exists for `svg` at w x h (not yet checked).
  bool has(const std::string& svg, int w, int h) const;
  // The kept surface of `svg` at w x h, which the caller frees; null when
  // there is none or its file is not sound. `extra` gets the number saved
  // with it.
  SDL_Surface* load(const std::string& svg, int w, int h, int* extra = nullptr);
  // Queues `made` (rasteriseSvg(svg, w, h)) to be written, when saving, with
  // a number of the caller's. Any surface of 4 bytes a pixel is kept the
  // same way: texts are too, under a text that names all they are made of.
  void save(const std::string& svg, int w, int h, const SDL_Surface* made, int extra = 0);

  // Starts reading the entries that the first frame of the scene of build
  // index `scene` used last time, the largest first.
  void preload(int scene);

  // From the load of the scene of build index `scene` to its first drawn
  // frame: saves are taken, and held unwritten. endScene() also lets go of
  // what was preloaded and not asked for.
  void beginScene(int scene);
  void endScene();
  // Lets the saves of the scenes ended so far be written.
  void write();
  bool saving() const;

  // Waits until every save queued so far is written (for tests).
  void drain();

  const std::string& folder() const { return folder_; }
  std::string fileFor(const std::string& svg, int w, int h) const;

 private:
  // A save waiting to be written: its checksum is summed by the writer.
  struct Entry {
    std::string file, svg;
    std::string list;  // instead of pixels: a scene's list of entries
    int w = 0, h = 0, surfaceW = 0, surfaceH = 0, extra = 0;
    std::uint32_t format = 0;
    std::vector<std::uint8_t> pixels;  // rows of surfaceW * 4 bytes
  };
  // An entry read back whole and checked; what it is of is in `read`.
  struct Read {
    std::string svg;
    int w = 0, h = 0, extra = 0;
    SDL_Surface* surface = nullptr;
    bool done = false;
  };
  static bool readEntry(const std::string& file, Read& read);
  std::string listFile(int scene) const;
  void readAhead(std::vector<std::string> files);
  void dropPreloaded();
  void letWrite();  // with mutex_ held
  void writeOut(Entry& e);
  void trim();
  void work();

  std::string folder_;
  std::size_t budget_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Entry> queue_;
  bool saving_ = false, held_ = false, stop_ = false, writing_ = false;
  std::thread writer_;
  // Preloaded entries by file, and the reader making them.
  std::condition_variable readDone_;
  std::vector<std::pair<std::string, Read>> preloaded_;
  std::thread reader_;
  // The scene being loaded and the entry files its first frame used.
  int scene_ = -1;
  std::vector<std::string> used_;
};

}  // namespace tb
