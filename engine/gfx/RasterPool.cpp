#include "engine/gfx/RasterPool.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/gfx/RasterDiskCache.h"
#include "engine/gfx/SvgBands.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace tb {

namespace {

SDL_Surface* rasteriseWhole(const std::string& svg, int w, int h) {
  SDL_RWops* in = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, w, h) : nullptr;
  if (in) SDL_RWclose(in);
  return s;
}

// Rasterises band `b` into `whole`.
bool rasteriseBand(const SvgBand& b, SDL_Surface* whole) {
  SDL_Surface* s = rasteriseWhole(b.svg, b.requestW, b.requestH);
  const bool ok = copyBand(s, b, whole);
  if (s) SDL_FreeSurface(s);
  return ok;
}

}  // namespace

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
  const SvgBandPlan plan = planBands(svg, w, h);
  if (plan.bands.empty()) return rasteriseWhole(svg, w, h);
  SDL_Surface* whole = wholeSurface(plan);
  for (const SvgBand& b : plan.bands)
    if (!whole || !rasteriseBand(b, whole)) {
      if (whole) SDL_FreeSurface(whole);
      return nullptr;
    }
  return whole;
}

void holdPixelFormats() {
  static const bool held = [] {
    // The rasteriser's (SDL_image's nanosvg) and the texts' formats.
    for (Uint32 f : {SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_ARGB8888}) SDL_AllocFormat(f);
    return true;
  }();
  (void)held;
}

SDL_Surface* rasteriseKept(const std::string& svg, int w, int h, RasterDiskCache* disk) {
  if (disk)
    if (SDL_Surface* s = disk->load(svg, w, h)) return s;
  SDL_Surface* s = rasteriseSvg(svg, w, h);
  if (disk) disk->save(svg, w, h, s);
  return s;
}

void RasterPool::useDiskCache(std::shared_ptr<RasterDiskCache> disk) {
  std::lock_guard lock(mutex_);
  disk_ = std::move(disk);
}

int RasterPool::defaultWorkers() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  int cores = static_cast<int>(std::thread::hardware_concurrency());
#if defined(__linux__)
  // The processors this process may run on (taskset, a container's share),
  // not all the machine has: workers beyond them only take turns with the
  // main thread.
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
  return std::clamp(cores - 1, 0, 3);
#endif
}

RasterPool::RasterPool(int workers) {
  holdPixelFormats();
#ifndef __EMSCRIPTEN__
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
#else
  (void)workers;
#endif
}

RasterPool::~RasterPool() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  for (auto& [_, job] : jobs_)
    if (job.surface) SDL_FreeSurface(job.surface);
}

void RasterPool::submit(std::uint64_t key, std::string svg, int w, int h) {
  std::shared_ptr<RasterDiskCache> disk;
  {
    std::lock_guard lock(mutex_);
    if (jobs_.count(key)) return;
    disk = disk_;
  }
  // A picture read back is one task: reading is quick, and cut in bands it
  // would be read once a band.
  const bool kept = disk && disk->has(svg, w, h);
  SvgBandPlan plan = kept ? SvgBandPlan{} : planBands(svg, w, h);
  std::size_t tasks = 1;
  {
    std::lock_guard lock(mutex_);
    auto [it, fresh] = jobs_.try_emplace(key);
    if (!fresh) return;
    Job& job = it->second;
    job.kept = kept;
    job.svg = std::move(svg);
    job.w = w;
    job.h = h;
    if (!plan.bands.empty()) {
      job.surface = wholeSurface(plan);
      job.failed = !job.surface;
      tasks = plan.bands.size();
      job.plan = std::move(plan);
    }
    job.left = static_cast<int>(tasks);
    if (job.plan.bands.empty())
      queue_.push_back({key, -1});
    else
      for (std::size_t b = 0; b < tasks; ++b) queue_.push_back({key, static_cast<int>(b)});
  }
  if (tasks == 1)
    wake_.notify_one();
  else
    wake_.notify_all();
}

bool RasterPool::has(std::uint64_t key) const {
  std::lock_guard lock(mutex_);
  return jobs_.count(key) > 0;
}

bool RasterPool::done(std::uint64_t key) const {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(key);
  return it != jobs_.end() && it->second.state == State::Done;
}

SDL_Surface* RasterPool::take(std::uint64_t key, bool* ranHere) {
  std::unique_lock lock(mutex_);
  if (ranHere) *ranHere = false;
  auto it = jobs_.find(key);
  if (it == jobs_.end()) return nullptr;
  const Job& job = it->second;  // a reference outlives a rehash, an iterator does not
  // What no worker has started is rasterised here rather than waited for;
  // while workers finish the rest, this thread does other queued work (the
  // rest of a frame's pictures) instead of waiting idle.
  while (job.state != State::Done) {
    auto own = std::find_if(queue_.begin(), queue_.end(), [key](const Task& t) { return t.key == key; });
    if (own == queue_.end() && queue_.empty()) break;
    const Task task = own != queue_.end() ? *own : queue_.front();
    queue_.erase(own != queue_.end() ? own : queue_.begin());
    if (ranHere && task.key == key) *ranHere = true;
    run(task, lock);
  }
  finished_.wait(lock, [&] { return job.state == State::Done; });
  SDL_Surface* s = job.surface;
  doneOrder_.erase(std::find(doneOrder_.begin(), doneOrder_.end(), key));
  jobs_.erase(key);
  return s;
}

std::vector<RasterPool::Finished> RasterPool::takeFinished() {
  std::vector<Finished> out;
  std::lock_guard lock(mutex_);
  if (doneOrder_.empty()) return out;
  out.reserve(doneOrder_.size());
  for (std::uint64_t key : doneOrder_) {
    auto it = jobs_.find(key);
    out.push_back({key, it->second.surface});
    jobs_.erase(it);
  }
  doneOrder_.clear();
  return out;
}

void RasterPool::run(Task task, std::unique_lock<std::mutex>& lock) {
  Job& job = jobs_.at(task.key);  // stays put: only take() of a finished job erases it
  job.state = State::Running;
  const std::shared_ptr<RasterDiskCache> disk = disk_;
  if (task.band < 0) {
    const std::string svg = std::move(job.svg);
    const bool kept = job.kept;
    lock.unlock();
    SDL_Surface* s = nullptr;
    if (kept) {
      s = rasteriseKept(svg, job.w, job.h, disk.get());
    } else {
      s = rasteriseWhole(svg, job.w, job.h);
      if (disk) disk->save(svg, job.w, job.h, s);
    }
    lock.lock();
    job.surface = s;
  } else if (!job.failed) {
    // Bands write disjoint rows of the surface made at submit(), which
    // nothing else touches until the last band is in.
    const SvgBand& band = job.plan.bands[std::size_t(task.band)];
    lock.unlock();
    const bool ok = rasteriseBand(band, job.surface);
    lock.lock();
    job.failed = job.failed || !ok;
  }
  if (--job.left > 0) return;
  if (job.failed && job.surface) {
    SDL_FreeSurface(job.surface);
    job.surface = nullptr;
  } else if (task.band >= 0 && disk && job.surface) {
    // The last band is in: nothing else touches the job until it is done.
    lock.unlock();
    disk->save(job.svg, job.w, job.h, job.surface);
    lock.lock();
  }
  job.state = State::Done;
  doneOrder_.push_back(task.key);
  finished_.notify_all();
}

void RasterPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) {
      // What SDL keeps for this thread (the error text a picture that does
      // not parse leaves) goes with it: SDL frees it only for its own threads.
      lock.unlock();
      SDL_TLSCleanup();
      return;
    }
    const Task task = queue_.front();
    queue_.pop_front();
    run(task, lock);
  }
}

}  // namespace tb
