#include "app/MemoryLog.h"

#include <cstdio>
#include <string>

#include "engine/base/Log.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace tb {

std::int64_t residentKb() {
#if defined(__linux__)
  // The second field of statm is the resident set in pages (VmRSS).
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long long size = 0, resident = 0;
  const bool read = std::fscanf(f, "%lld %lld", &size, &resident) == 2;
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  return read && page > 0 ? resident * (page / 1024) : -1;
#else
  return -1;
#endif
}

void MemoryLog::afterFrame(double seconds) {
  if (every_ <= 0 || seconds < every_ * (lines_ + 1)) return;
  // One line for the latest multiple passed, however long the frame was.
  lines_ = static_cast<int>(seconds / every_);
  char line[96];
  std::snprintf(line, sizeof line, "memory: played %.2f s, resident %lld kB", seconds,
                static_cast<long long>(residentKb()));
  Log::info(line);
}

}  // namespace tb
