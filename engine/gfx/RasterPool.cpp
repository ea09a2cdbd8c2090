#include "engine/gfx/RasterPool.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#endif

namespace tb {

SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
  SDL_RWops* in = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = in ? IMG_LoadSizedSVG_RW(in, w, h) : nullptr;
  if (in) SDL_RWclose(in);
  return s;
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
  {
    std::lock_guard lock(mutex_);
    if (!jobs_.try_emplace(key, Job{std::move(svg), w, h}).second) return;
    queue_.push_back(key);
  }
  wake_.notify_one();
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
  auto it = jobs_.find(key);
  if (ranHere) *ranHere = false;
  if (it == jobs_.end()) return nullptr;
  if (it->second.state == State::Queued) {
    // No worker has it: rasterised here rather than waited for.
    queue_.erase(std::find(queue_.begin(), queue_.end(), key));
    it->second.state = State::Running;
    const std::string svg = std::move(it->second.svg);
    const int w = it->second.w, h = it->second.h;
    lock.unlock();
    if (ranHere) *ranHere = true;
    SDL_Surface* s = rasteriseSvg(svg, w, h);
    lock.lock();
    jobs_.erase(key);
    return s;
  }
  const Job& job = it->second;  // a reference outlives a rehash, an iterator does not
  // A worker is at it: rather than wait idle, this thread does queued jobs
  // (the rest of a frame's pictures) until it is done.
  while (job.state != State::Done && !queue_.empty()) {
    if (ranHere) *ranHere = true;
    runFront(lock);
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

void RasterPool::runFront(std::unique_lock<std::mutex>& lock) {
  const std::uint64_t key = queue_.front();
  queue_.pop_front();
  Job& job = jobs_.at(key);  // stays put: only take() of a finished job erases it
  job.state = State::Running;
  const std::string svg = std::move(job.svg);
  const int w = job.w, h = job.h;
  lock.unlock();
  SDL_Surface* s = rasteriseSvg(svg, w, h);
  lock.lock();
  job.surface = s;
  job.state = State::Done;
  doneOrder_.push_back(key);
  finished_.notify_all();
}

void RasterPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    runFront(lock);
  }
}

}  // namespace tb
