#pragma once
// The debug log: information and error level, to stderr, to an optional file,
// and kept (the most recent entries) for the state dump.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tb {

enum class LogLevel { Info, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void info(std::string_view message);
  static void error(std::string_view message);
  static void write(LogLevel level, std::string_view message);

  // Where else the log goes. An empty path closes the file.
  static bool openFile(const std::string& path);
  static void setEcho(bool toStderr);

  // Kept entries, oldest first; at most keptLimit, older ones are dropped.
  // A copy: worker threads may be logging meanwhile.
  static std::deque<LogEntry> entries();
  static std::size_t dropped();
  static void clear();
  // Error lines written since the process started (clear() leaves it), and
  // the latest of them: how the app notices that a run went wrong.
  static std::uint64_t errorCount();
  static std::string lastError();
  static constexpr std::size_t keptLimit = 20000;
};

}  // namespace tb
