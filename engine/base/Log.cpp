/*
 * Sends each message to up to three places: stderr while echo is on, the open file if there is
 * one, and a bounded queue in memory. One state object holds all of it behind one mutex, which
 * write() and the accessors lock for their whole body. info() and error() take no lock themselves,
 * because write() does and the mutex is not recursive.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace tb {

namespace {
struct LogState {
  std::mutex mutex;  // the log is the one piece written from worker threads too
  std::deque<LogEntry> entries;
  std::size_t dropped = 0;
  std::uint64_t errors = 0;
  std::string lastError;
  std::FILE* file = nullptr;
  bool echo = true;
};
// Built on first use, so code that logs during static initialisation finds it ready.
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::info(std::string_view message) { write(LogLevel::Info, message); }
void Log::error(std::string_view message) { write(LogLevel::Error, message); }

void Log::write(LogLevel level, std::string_view message) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  const char* tag = level == LogLevel::Info ? "info" : "error";
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", tag, int(message.size()), message.data());
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", tag, int(message.size()), message.data());
    // Flushed per line because std::abort(), which ends a programmer error, need not write out
    // buffered text.
    std::fflush(s.file);
  }
  if (level == LogLevel::Error) {
    ++s.errors;
    s.lastError = message;
  }
  s.entries.push_back({level, std::string(message)});
  // Each call adds one entry, so removing one is enough: entry 20001 pushes out the oldest.
  if (s.entries.size() > keptLimit) {
    s.entries.pop_front();
    ++s.dropped;
  }
}

bool Log::openFile(const std::string& path) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  // The old file is closed first, so a failed open leaves the log with no file.
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "w");
  return s.file != nullptr;
}

void Log::setEcho(bool toStderr) {
  std::lock_guard lock(state().mutex);
  state().echo = toStderr;
}

std::deque<LogEntry> Log::entries() {
  std::lock_guard lock(state().mutex);
  return state().entries;
}

std::size_t Log::dropped() {
  std::lock_guard lock(state().mutex);
  return state().dropped;
}

void Log::clear() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
  s.dropped = 0;
}

}  // namespace tb

namespace tb {

std::uint64_t Log::errorCount() {
  std::lock_guard lock(state().mutex);
  return state().errors;
}

std::string Log::lastError() {
  std::lock_guard lock(state().mutex);
  return state().lastError;
}

}  // namespace tb
