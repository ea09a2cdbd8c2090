#pragma once
// Rasterises SVG pictures on a few worker threads, so that the main thread
// goes on with start-up or play while a picture is drawn. Only pixels are
// made here: SDL textures belong to the main thread, which makes them from
// the finished surfaces (RenderTarget).
//
// A job is named by the caller's key (PictureCache's). Its result is the
// same surface, bit for bit, as rasteriseSvg() on the caller's thread would
// give: a job that no worker has started yet is simply run by the thread
// that takes it. With no workers (a one-processor machine, the web build,
// which has no threads) every job runs when it is taken.
//
// Each worker rasterises with its own parser and rasteriser instance (one per
// picture, inside SDL_image), so jobs share nothing but this pool's queue.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/gfx/SvgBands.h"

struct SDL_Surface;

namespace tb {

class RasterDiskCache;

// The picture in `svg` rasterised at w x h pixels (h 0: in proportion), as a
// surface the caller frees; null when it does not parse or SDL refuses.
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h);
// Makes, on this thread and for good, SDL's shared records of the pixel
// formats that pictures and texts are made in. SDL keeps one record a
// format for all surfaces, made by the first surface of that format, and
// guards its list with a lock of its own that the thread sanitizer does not
// see: made first by a worker, a record read by another thread is reported
// as a race. Called before any thread that makes surfaces starts.
void holdPixelFormats();
// rasteriseSvg()'s surface, read from `disk` where it keeps a sound one,
// else rasterised (and saved to `disk`, which may be null).
SDL_Surface* rasteriseKept(const std::string& svg, int w, int h, RasterDiskCache* disk);

class RasterPool {
 public:
  // Worker threads this machine spares for pictures: one less than its
  // processors, at most 3; none with a single processor or no threads.
  static int defaultWorkers();

  explicit RasterPool(int workers);
  // Waits for the jobs workers are at; drops the queued ones and every
  // result not taken.
  ~RasterPool();
  RasterPool(const RasterPool&) = delete;
  RasterPool& operator=(const RasterPool&) = delete;

  int workers() const { return static_cast<int>(threads_.size()); }
  // Jobs submitted from now on are read from `disk` where it keeps them (one
  // task, not bands), and what they rasterise is saved to it.
  void useDiskCache(std::shared_ptr<RasterDiskCache> disk);
  // Queues `svg` at w x h under `key`, unless a job of that key is queued,
  // running or finished and not taken. The job keeps its own copy of the
  // text: the picture library may forget its pictures while jobs run.
  void submit(std::uint64_t key, std::string svg, int w, int h);
  bool has(std::uint64_t key) const;
  // Whether the job of `key` is finished (false for no such job).
  bool done(std::uint64_t key) const;
  // The result of the job of `key`, which must exist: waits while a worker
  // rasterises it (doing queued jobs meanwhile), runs it here when none has
  // started it. The job is gone afterwards; the caller owns the surface
  // (null: it failed). `ranHere` tells whether this thread rasterised
  // anything.
  SDL_Surface* take(std::uint64_t key, bool* ranHere = nullptr);
  // Hands over every finished job's result, in the order they finished.
  struct Finished {
    std::uint64_t key;
    SDL_Surface* surface;
  };
  std::vector<Finished> takeFinished();

 private:
  enum class State { Queued, Running, Done };
  // A picture, rasterised whole or in bands (SvgBands.h), a task each.
  struct Job {
    std::string svg;
    int w = 0, h = 0;
    SvgBandPlan plan;
    State state = State::Queued;
    SDL_Surface* surface = nullptr;
    int left = 0;  // tasks not finished
    bool failed = false;
    bool kept = false;  // the disk cache has a file for it
  };
  struct Task {
    std::uint64_t key;
    int band;  // -1: the whole picture
  };
  void work();
  // Runs a task taken off the queue; `lock` is held on entry and exit, not
  // while the picture is rasterised.
  void run(Task task, std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // workers: a job was queued, or stop
  std::condition_variable finished_;  // take(): a job finished
  std::unordered_map<std::uint64_t, Job> jobs_;
  std::deque<Task> queue_;                // oldest first
  std::vector<std::uint64_t> doneOrder_;  // keys of finished jobs not taken
  bool stop_ = false;
  std::shared_ptr<RasterDiskCache> disk_;
  std::vector<std::thread> threads_;
};

}  // namespace tb
