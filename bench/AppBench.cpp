// The whole app against a bare SDL program that opens the same offscreen
// target (a software surface of the window's size) and draws one sprite:
//   start_ratio: process start to the first drawn frame of the juice scene,
//                over the bare program's (median of 25 interleaved starts);
//   rss_ratio:   peak RSS over two minutes of autoplay with drawing, over the
//                bare program's peak while it draws its sprite;
//   growth:      RSS growth from minute 1 to minute 2 of that play, percent;
//   p99_ratio:   99th percentile over median frame time of that play. The
//                play is made three times (once with --quick), each in a
//                fresh process on a fresh data folder; headless frames are
//                the same frames every time, and each frame's time is its
//                fastest of the three. A shared machine slows whole
//                stretches of a play by half again or more, in no two plays
//                at the same frames; what a frame costs the game is in all
//                three. Each game's line also gives the single play's wall
//                and processor-time ratios.
// Each game is played in its own child process; the RESULT line carries the
// worse game's value of each. --quick plays 10 s a game instead of 120;
// --slow lists each game's frames above its 99th percentile, with the
// pictures and texts they made.
// A start is timed from the fork to the moment the child has drawn its first
// frame, which the child writes to the pipe on its descriptor 3 (the steady
// clock is the same in both processes); what it does after that, down to its
// exit, is not start time.
// Internal modes: --bare [SECONDS] is the bare program; --app-start ARGS...
// runs the app with those options up to its first drawn frame.

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "bench/BenchUtil.h"
#include "engine/core/World.h"
#include "engine/core/WorldInternals.h"
#include "engine/gfx/RenderStats.h"
#include "engine/io/Json.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 540, kHeight = 960;  // the window's size at start

long rssKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// A started child tells the parent when its first frame is drawn.
constexpr int kMarkFd = 3;
void markFirstFrame() {
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  if (write(kMarkFd, &now, sizeof now) != sizeof now) {
    // Not started by the bench: nobody is waiting for the mark.
  }
}

// The app as the twinblade binary runs it, up to its first drawn frame.
int appStart(int argc, char** argv) {
  tb::Options options;
  std::string error;
  if (!tb::parseOptions(argc, argv, options, error)) return tb::App::exitBadInput;
  tb::App app(std::move(options));
  if (app.init() != tb::App::exitOk) return tb::App::exitBadInput;
  app.step();
  markFirstFrame();
  return app.finish();
}

// The bare program: the offscreen target, one sprite, drawn once (and then
// every 1/60 s for `seconds`).
int bare(double seconds) {
  if (SDL_Init(0) != 0) return 1;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  std::string svg;
  tb::readTextFile(TB_SOURCE_ROOT "/assets/sprites/knife.svg", svg);
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, 100, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* t = r && picture ? SDL_CreateTextureFromSurface(r, picture) : nullptr;
  if (!t) return 1;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  bool first = true;
  do {
    SDL_SetRenderDrawColor(r, 30, 30, 40, 255);
    SDL_RenderClear(r);
    SDL_Rect dst{kWidth / 2 - picture->w / 2, kHeight / 2 - picture->h / 2, picture->w, picture->h};
    SDL_RenderCopy(r, t, nullptr, &dst);
    SDL_RenderPresent(r);
    if (first) markFirstFrame();
    first = false;
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(16));
  } while (Clock::now() < end);
  SDL_DestroyTexture(t);
  SDL_FreeSurface(picture);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  SDL_Quit();
  return 0;
}

struct Exit {
  double firstFrame = -1;  // seconds from the fork to the first drawn frame; -1 if none was reported
  long maxRssKb = 0;
  bool ok = false;  // exited with status 0
};

// Runs `argv` as a child; when it drew its first frame, and its peak RSS.
Exit runChild(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    dup2(fds[1], kMarkFd);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  long long mark = 0;
  const bool marked = read(fds[0], &mark, sizeof mark) == sizeof mark;
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Exit e;
  e.maxRssKb = usage.ru_maxrss;
  e.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (marked)
    e.firstFrame = std::chrono::duration<double>(Clock::time_point(std::chrono::nanoseconds(mark)) - start).count();
  return e;
}

using tb::bench::median;

// On a shared machine a frame's wall time also counts the time the process
// waited for a processor; the processor time of the thread does not.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double p99OverMedian(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 99 / 100] / v[v.size() / 2];
}

// In a child of the play: frame times, RSS at each minute mark.
class FrameClock : public tb::Module {
 public:
  explicit FrameClock(double minute) : minute_(minute) {}
  void platformEvents(tb::World& w) override {
    const auto now = Clock::now();
    if (w.time().frameCount > 1) {
      frames.push_back(std::chrono::duration<double>(now - last_).count());
      cpu.push_back(threadCpuSeconds() - lastCpu_);
      work.push_back({w.time().frameCount - 1, tb::RenderStats::rasterisations - rasters_,
                      tb::RenderStats::textRenders - texts_, w.sceneIndex()});
    }
    last_ = now;
    lastCpu_ = threadCpuSeconds();
    rasters_ = tb::RenderStats::rasterisations;
    texts_ = tb::RenderStats::textRenders;
    if (rssAtMinute1 == 0 && w.time().unscaledTime >= minute_) rssAtMinute1 = rssKb();
  }
  void shutdown(tb::World&) override { rssAtEnd = rssKb(); }
  // What each timed frame did that a steady frame does not.
  struct Work {
    std::int64_t frame, rasterisations, textRenders;
    int scene;
  };
  std::vector<double> frames;
  std::vector<double> cpu;  // the main thread's processor time in each frame
  std::vector<Work> work;
  long rssAtMinute1 = 0, rssAtEnd = 0;

 private:
  double minute_;
  Clock::time_point last_;
  std::int64_t rasters_ = 0, texts_ = 0;
  double lastCpu_ = 0;
};

// --slow: the frames of the tail (above the 99th percentile), slowest first,
// with the pictures and texts each had to make.
void printTail(const char* game, const FrameClock& c) {
  std::vector<double> sorted = c.frames;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty()) return;
  const double p99 = sorted[sorted.size() * 99 / 100], med = sorted[sorted.size() / 2];
  std::vector<std::size_t> tail;
  for (std::size_t i = 0; i < c.frames.size(); ++i)
    if (c.frames[i] > p99) tail.push_back(i);
  std::sort(tail.begin(), tail.end(), [&](std::size_t a, std::size_t b) { return c.frames[a] > c.frames[b]; });
  std::size_t withPictures = 0, withTexts = 0;
  for (std::size_t i : tail) {
    withPictures += c.work[i].rasterisations > 0;
    withTexts += c.work[i].textRenders > 0;
  }
  std::printf("%s tail: median %.2f ms, p99 %.2f ms; %zu frames above, %zu rasterising pictures, %zu rendering texts\n",
              game, med * 1e3, p99 * 1e3, tail.size(), withPictures, withTexts);
  for (std::size_t k = 0; k < std::min<std::size_t>(tail.size(), 40); ++k) {
    const auto& f = c.work[tail[k]];
    std::printf("  frame %lld (scene %d): %.2f ms, %lld pictures, %lld texts\n", static_cast<long long>(f.frame),
                f.scene, c.frames[tail[k]] * 1e3, static_cast<long long>(f.rasterisations),
                static_cast<long long>(f.textRenders));
  }
}

struct Play {
  double p99Ratio = 0, cpuP99Ratio = 0, growth = 0;
  long peakKb = 0;
  std::int64_t frames = 0;
  std::vector<double> times;  // each frame's wall time, in seconds
};

// What a child sends of its play, ahead of its frame times.
struct PlaySummary {
  double p99Ratio, cpuP99Ratio, growth;
  std::int64_t frames;
};

bool readAll(int fd, void* to, std::size_t bytes) {
  auto* p = static_cast<char*>(to);
  while (bytes > 0) {
    const ssize_t n = read(fd, p, bytes);
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAll(int fd, const void* from, std::size_t bytes) {
  const auto* p = static_cast<const char*>(from);
  while (bytes > 0) {
    const ssize_t n = write(fd, p, bytes);
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

Play play(int scene, double seconds, bool slow) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::fflush(stdout);  // else the child prints what is buffered again
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::fclose(stderr);  // the game's log
    char dir[] = "/tmp/bench-app-XXXXXX";
    tb::Options o;
    o.headless = true;
    o.drawHeadless = true;
    o.autoplay = true;
    o.scene = scene;
    o.seconds = seconds;
    o.dataDir = mkdtemp(dir) ? dir : "";
    o.now = "2026-12-23T10:00:00Z";
    tb::App app(o);
    if (app.init() != tb::App::exitOk) _exit(2);
    auto clock = std::make_unique<FrameClock>(seconds / 2);
    FrameClock* c = clock.get();
    tb::internals(app.world()).addModule(std::move(clock));
    app.run();
    if (slow) printTail(scene == 0 ? "juice" : "knife", *c);
    std::fflush(stdout);
    PlaySummary p;
    p.p99Ratio = p99OverMedian(c->frames);
    p.cpuP99Ratio = p99OverMedian(c->cpu);
    p.growth = c->rssAtMinute1 > 0 ? 100.0 * double(c->rssAtEnd - c->rssAtMinute1) / double(c->rssAtMinute1) : 0;
    p.frames = static_cast<std::int64_t>(c->frames.size());
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (!writeAll(fds[1], &p, sizeof p) || !writeAll(fds[1], c->frames.data(), c->frames.size() * sizeof(double)))
      _exit(3);
    _exit(0);
  }
  close(fds[1]);
  Play p;
  PlaySummary summary{};
  bool got = readAll(fds[0], &summary, sizeof summary) && summary.frames >= 0;
  if (got) {
    p.p99Ratio = summary.p99Ratio;
    p.cpuP99Ratio = summary.cpuP99Ratio;
    p.growth = summary.growth;
    p.frames = summary.frames;
    p.times.resize(static_cast<std::size_t>(summary.frames));
    got = readAll(fds[0], p.times.data(), p.times.size() * sizeof(double));
  }
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (!got) std::fprintf(stderr, "bench_app: the play of scene %d reported nothing (status %d)\n", scene, status);
  p.peakKb = usage.ru_maxrss;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0) return bare(argc >= 3 ? std::atof(argv[2]) : 0);
  if (argc >= 2 && std::strcmp(argv[1], "--app-start") == 0) return appStart(argc - 1, argv + 1);
  const bool quick = tb::bench::quickMode(argc, argv);
  bool slow = false;
  for (int i = 1; i < argc; ++i) slow = slow || std::strcmp(argv[i], "--slow") == 0;
  const double seconds = quick ? 10 : 120;
  const std::string self = argv[0];
  char dir[] = "/tmp/bench-app-start-XXXXXX";
  const std::string data = mkdtemp(dir) ? dir : "/tmp";

  std::vector<double> bareStarts, appStarts;
  // Interleaved, so that a busy spell of a shared machine falls on both
  // programs alike; seven pairs left the median at the mercy of such spells.
  for (int i = 0; i < (quick ? 3 : 25); ++i) {
    const Exit b = runChild({self, "--bare"});
    const Exit a = runChild({self, "--app-start", "--headless", "--draw", "--scene", "juice", "--frames", "1",
                             "--data-dir", data, "--root", TB_SOURCE_ROOT});
    if (b.firstFrame < 0 || a.firstFrame < 0 || !b.ok || !a.ok) {
      std::fprintf(stderr, "bench_app: a start drew no first frame (bare %s, app %s)\n", b.ok ? "ok" : "failed",
                   a.ok ? "ok" : "failed");
      return 2;
    }
    bareStarts.push_back(b.firstFrame);
    appStarts.push_back(a.firstFrame);
  }
  const double startRatio = median(appStarts) / median(bareStarts);
  std::printf("start: app %.1f ms, bare %.1f ms\n", median(appStarts) * 1e3, median(bareStarts) * 1e3);
  const Exit bareHeld = runChild({self, "--bare", quick ? "2" : "10"});
  std::printf("bare program: peak RSS %ld kB\n", bareHeld.maxRssKb);

  double rssRatio = 0, growth = 0, p99 = 0;
  const int plays = quick ? 1 : 3;
  for (int scene : {0, 1}) {
    std::vector<double> fastest;
    for (int k = 0; k < plays; ++k) {
      const Play p = play(scene, seconds, slow && k == 0);
      std::printf(
          "%s play %d: %lld frames, peak RSS %ld kB, growth %.2f %%, p99/median %.2f (of processor time %.2f)\n",
          scene == 0 ? "juice" : "knife", k + 1, static_cast<long long>(p.frames), p.peakKb, p.growth, p.p99Ratio,
          p.cpuP99Ratio);
      rssRatio = std::max(rssRatio, double(p.peakKb) / double(std::max(1L, bareHeld.maxRssKb)));
      growth = std::max(growth, p.growth);
      if (k == 0) {
        fastest = p.times;
      } else {
        fastest.resize(std::min(fastest.size(), p.times.size()));
        for (std::size_t f = 0; f < fastest.size(); ++f) fastest[f] = std::min(fastest[f], p.times[f]);
      }
    }
    const double ratio = p99OverMedian(fastest);
    std::printf("%s: p99/median of each frame's fastest of %d plays %.2f\n", scene == 0 ? "juice" : "knife", plays,
                ratio);
    p99 = std::max(p99, ratio);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  tb::bench::printResult(
      {{"start_ratio", startRatio}, {"rss_ratio", rssRatio}, {"growth", growth}, {"p99_ratio", p99}});
  return 0;
}
