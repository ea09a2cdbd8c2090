/*
 * Stores rasterised surfaces as checksummed files, one per picture text and requested size, and
 * hands them back in a later run. Between beginScene() and endScene(), save() copies pixels into a
 * queue that stays held until write() or the destructor lets the writer thread have it, and load()
 * and save() note the files used. endScene() turns those names into the scene's list, from which
 * preload() starts a reader thread that load() may wait for. One mutex guards the queue, the
 * flags, the preloaded entries and the used names; entry files are read, and written by the writer
 * thread, with it released.
 */
#include "engine/gfx/RasterDiskCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "engine/gfx/RasterPool.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace tb {

namespace fs = std::filesystem;

namespace {

constexpr char magic[8] = {'T', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
// Bounds both what save() accepts and what readEntry() allocates for: at 4 bytes a pixel, 8192 x
// 8192 is already 256 MiB.
constexpr int largestSide = 8192;

// What a file starts with; the checksum covers this (with the checksum
// field 0), the picture's text and the pixels.
struct FileHeader {
  char magic[8];
  std::uint32_t formatVersion, sdlVersion, imageVersion;
  // w and h are the size asked for, which is part of the entry's identity; surfaceW and surfaceH
  // are what the rasteriser returned, which may differ and which give the length of the pixel
  // data.
  std::int32_t w, h, surfaceW, surfaceH;
  std::uint32_t pixelFormat, svgBytes;
  std::int32_t extra;  // the caller's
  // Fills bytes 48 to 55, so that the 8-byte checksum falls on offset 56 without padding from the
  // compiler. The whole struct is hashed and written as raw bytes, so each byte of it must belong
  // to a field.
  std::uint32_t pad[2];
  std::uint64_t checksum;
};
static_assert(sizeof(FileHeader) == 64, "a fixed layout");

// The version of the library running, not of the headers compiled against, since the running one
// makes the pixels. Each part fits a byte: 2, 3, 4 packs to 0x020304.
std::uint32_t sdlVersion() {
  SDL_version v;
  SDL_GetVersion(&v);
  return std::uint32_t(v.major) << 16 | std::uint32_t(v.minor) << 8 | v.patch;
}

std::uint32_t imageVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return std::uint32_t(v->major) << 16 | std::uint32_t(v->minor) << 8 | v->patch;
}

// A 64-bit hash of a block, chained through `seed` (the rounds of xxHash64,
// on four lanes so that a few megabytes of pixels sum in well under a
// millisecond).
constexpr std::uint64_t P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull;
std::uint64_t rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
std::uint64_t round(std::uint64_t acc, std::uint64_t in) { return rotl(acc + in * P2, 31) * P1; }

// Whole 32-byte stripes feed the four lanes, 8 bytes each; the lanes are then folded into one
// value and the remaining bytes go in one at a time. A block of 70 bytes takes two stripes and a
// tail of 6. The results are stored in files and file names, so any change to the arithmetic
// orphans the entries already on disk.
std::uint64_t hashBlock(const void* data, std::size_t n, std::uint64_t seed) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::uint64_t lane[4] = {seed + P1 + P2, seed + P2, seed, seed - P1};
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      // Copied rather than read through a cast pointer, because the block need not be aligned to 8
      // bytes.
      std::memcpy(&w, p + i + 8 * k, 8);
      lane[k] = round(lane[k], w);
    }
  std::uint64_t h = rotl(lane[0], 1) + rotl(lane[1], 7) + rotl(lane[2], 12) + rotl(lane[3], 18);
  for (std::uint64_t l : lane) h = (h ^ round(0, l)) * P1 + P3;
  // The length goes in as well, so that it counts even when there is no tail.
  h += n;
  for (; i < n; ++i) h = rotl(h ^ (p[i] * P3), 11) * P1;
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  return h;
}

// The header comes by value, so clearing its checksum leaves the caller's alone, and writer and
// reader hash the same bytes whatever the field held. Each hash seeds the next, which ties the
// three blocks together in this order.
std::uint64_t checksumOf(FileHeader header, const std::string& svg, const void* pixels, std::size_t bytes) {
  header.checksum = 0;
  std::uint64_t h = hashBlock(&header, sizeof header, 0);
  h = hashBlock(svg.data(), svg.size(), h);
  return hashBlock(pixels, bytes, h);
}

// Value-initialised so that the padding and the fields not set here are zero: they are hashed and
// written too. The writer fills in the surface's fields afterwards; the reader compares only the
// magic and the versions.
FileHeader expectedHeader(const std::string& svg, int w, int h) {
  FileHeader e{};
  std::memcpy(e.magic, magic, sizeof magic);
  e.formatVersion = RasterDiskCache::formatVersion;
  e.sdlVersion = sdlVersion();
  e.imageVersion = imageVersion();
  e.w = w;
  e.h = h;
  e.svgBytes = static_cast<std::uint32_t>(svg.size());
  return e;
}

// Writes `parts` as `file`: aside first, then renamed over, so that a reader
// (another run) never sees half a file under its name.
void writeWhole(const std::string& file, std::initializer_list<std::pair<const void*, std::size_t>> parts) {
#if defined(_WIN32)
  const std::string part = file + ".part";
#else
  const std::string part = file + "." + std::to_string(getpid()) + ".part";
#endif
  std::FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) return;
  bool ok = true;
  for (const auto& [data, bytes] : parts) ok = ok && std::fwrite(data, 1, bytes, f) == bytes;
  // fclose() comes first in the condition so that it runs even after a failed write. Its result
  // counts because buffered bytes may reach the disk only then, and a full disk may show only
  // here.
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(part, file, ec);
  // A failure leaves no partial file behind, and whatever stood under the final name stays as it
  // was.
  if (!ok || ec) fs::remove(part, ec);
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::string folder, std::size_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {
  // SDL shares one reference-counted format object among surfaces of the same pixel format.
  // Holding a reference for good, before any thread here makes a surface, keeps freeing the last
  // such surface from destroying it.
  holdPixelFormats();
}

RasterDiskCache::~RasterDiskCache() {
  {
    std::lock_guard lock(mutex_);
    // A run that ends just after a first frame still writes what it made.
    if (!saving_) letWrite();
    // Set after letWrite(), and under the lock so that a thread about to wait cannot miss it. The
    // writer still empties a queue that was let out before it returns; the reader stops before its
    // next file.
    stop_ = true;
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  dropPreloaded();
}

// The hash keeps names short but does not prove identity: two texts may share one, so load()
// compares the whole text.
std::string RasterDiskCache::fileFor(const std::string& svg, int w, int h) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.raster",
                static_cast<unsigned long long>(hashBlock(svg.data(), svg.size(), 0)), w, h);
  return folder_ + "/" + name;
}

bool RasterDiskCache::has(const std::string& svg, int w, int h) const {
  std::error_code ec;
  return fs::is_regular_file(fileFor(svg, w, h), ec);
}

// Fills `read` and returns true only for a file that passes every check; the surface then belongs
// to the caller. On failure `read` may hold part of a text, so its contents must not be used. The
// requested size is only passed on, for load() to compare.
bool RasterDiskCache::readEntry(const std::string& file, Read& read) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  FileHeader got{};
  bool ok = std::fread(&got, sizeof got, 1, f) == 1;
  const FileHeader want = expectedHeader({}, got.w, got.h);
  // Checked before anything is allocated from the header, so a damaged length cannot ask for
  // gigabytes: the text may take at most 64 MiB. The pixel format must be a packed one of 4 bytes,
  // as the pixel length is worked out from that.
  ok = ok && std::memcmp(got.magic, want.magic, sizeof magic) == 0 && got.formatVersion == want.formatVersion &&
       got.sdlVersion == want.sdlVersion && got.imageVersion == want.imageVersion && got.surfaceW > 0 &&
       got.surfaceH > 0 && got.surfaceW <= largestSide && got.surfaceH <= largestSide && got.svgBytes <= (64u << 20) &&
       SDL_BYTESPERPIXEL(got.pixelFormat) == 4 && !SDL_ISPIXELFORMAT_FOURCC(got.pixelFormat);
  SDL_Surface* s = nullptr;
  if (ok) {
    read.svg.resize(got.svgBytes);
    ok = std::fread(read.svg.data(), 1, read.svg.size(), f) == read.svg.size();
  }
  if (ok) {
    s = SDL_CreateRGBSurfaceWithFormat(0, got.surfaceW, got.surfaceH, 32, got.pixelFormat);
    // The file holds rows without padding and they are read in one go, so a surface with a wider
    // pitch would receive them shifted.
    ok = s && s->pitch == s->w * 4;
  }
  if (ok) {
    const std::size_t bytes = std::size_t(s->pitch) * std::size_t(s->h);
    // Hitting the end of the file exactly here rejects one with bytes left over, which the
    // checksum would not cover.
    ok = std::fread(s->pixels, 1, bytes, f) == bytes && std::fgetc(f) == EOF &&
         checksumOf(got, read.svg, s->pixels, bytes) == got.checksum;
  }
  std::fclose(f);
  if (!ok) {
    if (s) SDL_FreeSurface(s);
    return false;
  }
  read.w = got.w;
  read.h = got.h;
  read.extra = got.extra;
  read.surface = s;
  return true;
}

// Takes the entry from the preloaded ones if it is listed there, waiting for the reader if need
// be, and otherwise reads the file on the calling thread. `extra` is written only on success.
SDL_Surface* RasterDiskCache::load(const std::string& svg, int w, int h, int* extra) {
  const std::string file = fileFor(svg, w, h);
  Read read;
  {
    std::unique_lock lock(mutex_);
    // Found again after each wait: another thread may take an entry meanwhile.
    auto find = [&] {
      return std::find_if(preloaded_.begin(), preloaded_.end(), [&](const auto& p) { return p.first == file; });
    };
    auto it = find();
    if (it != preloaded_.end()) {
      readDone_.wait(lock, [&] { return (it = find()) == preloaded_.end() || it->second.done; });
      if (it != preloaded_.end()) {
        read = std::move(it->second);
        preloaded_.erase(it);
      }
    }
  }
  // A preloaded entry that could not be read arrives with `done` set and no surface, so its file
  // is not tried a second time.
  if (!read.done && !readEntry(file, read)) return nullptr;
  if (read.surface && (read.svg != svg || read.w != w || read.h != h)) {
    SDL_FreeSurface(read.surface);
    read.surface = nullptr;
  }
  if (read.surface) {
    if (extra) *extra = read.extra;
    std::lock_guard lock(mutex_);
    // Hits are noted as well as saves; otherwise a start served wholly from disk would leave no
    // list for the next one.
    if (saving_ && std::find(used_.begin(), used_.end(), file) == used_.end()) used_.push_back(file);
  }
  return read.surface;
}

std::string RasterDiskCache::listFile(int scene) const { return folder_ + "/scene-" + std::to_string(scene) + ".list"; }

void RasterDiskCache::preload(int scene) {
  std::vector<std::string> files;
  {
    std::ifstream in(listFile(scene));
    std::string name;
    while (std::getline(in, name))
      if (!name.empty() && name.find('/') == std::string::npos) files.push_back(folder_ + "/" + name);
  }
  if (files.empty()) return;
  // The backdrop first: the largest takes longest, and is drawn first.
  std::vector<std::pair<std::uintmax_t, std::string>> sized;
  for (auto& f : files) {
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(f, ec);
    // Entries trimmed away since the list was written have no size and drop out here.
    if (!ec) sized.emplace_back(bytes, std::move(f));
  }
  std::sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  files.clear();
  for (auto& [_, f] : sized) files.push_back(std::move(f));
  std::lock_guard lock(mutex_);
  // One batch at a time: dropPreloaded() joins the reader and empties the entries, after which
  // another preload can start.
  if (reader_.joinable() || !preloaded_.empty()) return;  // once
  // Every file is entered before the reader starts, so that a load() arriving early finds its
  // entry pending and waits, instead of reading the same file alongside.
  for (const auto& f : files) preloaded_.emplace_back(f, Read{});
#ifdef __EMSCRIPTEN__
  preloaded_.clear();  // no threads: each is read when asked for
#else
  reader_ = std::thread([this, files = std::move(files)]() mutable { readAhead(std::move(files)); });
#endif
}

void RasterDiskCache::readAhead(std::vector<std::string> files) {
  for (const std::string& file : files) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
    }
    Read read;
    if (!readEntry(file, read)) read = {};
    // Set for a failed read too, or a load() waiting for this file would never wake.
    read.done = true;
    std::lock_guard lock(mutex_);
    auto it = std::find_if(preloaded_.begin(), preloaded_.end(), [&](const auto& p) { return p.first == file; });
    if (it == preloaded_.end()) {
      if (read.surface) SDL_FreeSurface(read.surface);
      continue;
    }
    it->second = std::move(read);
    readDone_.notify_all();
  }
  // What a stop left unread counts as read: nothing.
  std::lock_guard lock(mutex_);
  for (auto& [_, r] : preloaded_) r.done = true;
  readDone_.notify_all();
}

void RasterDiskCache::dropPreloaded() {
  // Joined before the mutex is taken, since the reader needs that mutex to finish. What load() has
  // taken is no longer in the vector, so its surface is not freed here.
  if (reader_.joinable()) reader_.join();
  std::lock_guard lock(mutex_);
  for (auto& [_, r] : preloaded_)
    if (r.surface) SDL_FreeSurface(r.surface);
  preloaded_.clear();
}

void RasterDiskCache::save(const std::string& svg, int w, int h, const SDL_Surface* made, int extra) {
  if (!made || made->format->BytesPerPixel != 4 || made->w <= 0 || made->h <= 0 || made->w > largestSide ||
      made->h > largestSide)
    return;
  {
    std::lock_guard lock(mutex_);
    if (!saving_) return;
  }
  Entry e;
  e.file = fileFor(svg, w, h);
  e.svg = svg;
  e.w = w;
  e.h = h;
  e.surfaceW = made->w;
  e.surfaceH = made->h;
  e.format = made->format->format;
  e.extra = extra;
  // Rows as the surface read back has them: without the padding some
  // surfaces (texts) carry at their ends.
  const std::size_t row = std::size_t(made->w) * 4;
  // A copy of the pixels, so the caller may free or change the surface as soon as save() returns.
  e.pixels.resize(row * std::size_t(made->h));
  for (int y = 0; y < made->h; ++y)
    std::memcpy(e.pixels.data() + row * std::size_t(y),
                static_cast<const std::uint8_t*>(made->pixels) + std::size_t(made->pitch) * std::size_t(y), row);
  std::lock_guard lock(mutex_);
  if (std::find(used_.begin(), used_.end(), e.file) == used_.end()) used_.push_back(e.file);
  queue_.push_back(std::move(e));
}

void RasterDiskCache::beginScene(int scene) {
  std::lock_guard lock(mutex_);
  saving_ = true;
  held_ = true;
  scene_ = scene;
  used_.clear();
}

void RasterDiskCache::endScene() {
  // Called without the mutex, which it locks itself, and even when no scene was begun.
  dropPreloaded();
  {
    std::lock_guard lock(mutex_);
    if (!saving_) return;
    // Ends the taking of saves only; `held_` stays set, so the queue waits for write().
    saving_ = false;
    // The entries this first frame used, for the next start to read ahead
    // (written only when they differ from the list there is).
    std::string list;
    for (const std::string& f : used_) list += fs::path(f).filename().string() + "\n";
    std::string before;
    {
      std::ifstream in(listFile(scene_), std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!list.empty() && list != before) {
      Entry e;
      e.file = listFile(scene_);
      e.list = std::move(list);
      queue_.push_back(std::move(e));
    }
    used_.clear();
  }
}

void RasterDiskCache::write() {
  {
    std::lock_guard lock(mutex_);
    if (saving_) return;  // a first frame is still being made
    letWrite();
  }
  wake_.notify_all();
}

// Starts the writer thread on first need. The caller still holds the mutex, so the new thread
// waits at its first lock; without threads, writeOut() runs under the mutex, which works because
// it never locks it.
void RasterDiskCache::letWrite() {
  held_ = false;
  if (queue_.empty()) return;
#ifdef __EMSCRIPTEN__
  // No threads: written here.
  while (!queue_.empty()) {
    writeOut(queue_.front());
    queue_.pop_front();
  }
#else
  if (!writer_.joinable()) writer_ = std::thread([this] { work(); });
#endif
}

bool RasterDiskCache::saving() const {
  std::lock_guard lock(mutex_);
  return saving_;
}

void RasterDiskCache::drain() {
  std::unique_lock lock(mutex_);
  // Returns at once while saves are held, since nothing would write them and the wait might not
  // end.
  idle_.wait(lock, [this] { return held_ || (queue_.empty() && !writing_); });
}

void RasterDiskCache::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || (!held_ && !queue_.empty()); });
    // Reached only when stopping, as the wait otherwise ends with something to write. A queue that
    // was let out is written to its end first, one entry a turn.
    if (held_ || queue_.empty()) {
      queue_.clear();  // stopping with saves never let out
      idle_.notify_all();
      return;
    }
    Entry e = std::move(queue_.front());
    queue_.pop_front();
    // Covers the time when the entry has left the queue but is not yet on disk, so that drain()
    // does not take an empty queue for finished work.
    writing_ = true;
    lock.unlock();
    writeOut(e);
    lock.lock();
    writing_ = false;
    idle_.notify_all();
  }
}

void RasterDiskCache::writeOut(Entry& e) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (!e.list.empty()) {
    writeWhole(e.file, {{e.list.data(), e.list.size()}});
    return;
  }
  FileHeader header = expectedHeader(e.svg, e.w, e.h);
  header.surfaceW = e.surfaceW;
  header.surfaceH = e.surfaceH;
  header.pixelFormat = e.format;
  header.extra = e.extra;
  // Summed last, once the other header fields have their final values.
  header.checksum = checksumOf(header, e.svg, e.pixels.data(), e.pixels.size());
  writeWhole(e.file, {{&header, sizeof header}, {e.svg.data(), e.svg.size()}, {e.pixels.data(), e.pixels.size()}});
  trim();
}

// Goes by time of writing, which load() does not refresh. With a budget of 32 MiB and eight files
// of 5 MiB, the two oldest go, leaving 30. Scene lists count towards the total and can go as well.
void RasterDiskCache::trim() {
  struct Kept {
    fs::path path;
    fs::file_time_type time;
    std::uintmax_t bytes;
  };
  std::vector<Kept> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    Kept k{it->path(), it->last_write_time(e2), it->file_size(e2)};
    if (e2) continue;
    total += k.bytes;
    files.push_back(std::move(k));
  }
  if (total <= budget_) return;
  std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
  for (const Kept& k : files) {
    if (total <= budget_) break;
    // Only a file really removed lowers the total; if one cannot be, the next oldest goes in its
    // place.
    if (fs::remove(k.path, ec)) total -= k.bytes;
  }
}

}  // namespace tb
