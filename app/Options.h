#pragma once
// The command line of the twinblade binary.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tb {

struct Options {
  bool headless = false;
  bool headlessForced = false;  // chosen because there is no display
  int scene = 0;
  std::string dataDir;  // empty: the platform's per-user data folder
  std::string settingsFile;
  std::uint64_t seed = 1;
  float dt = 1.0f / 60.0f;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::string> now;  // ISO-8601
  std::vector<std::pair<std::string, std::int32_t>> prefInts;
  std::vector<std::pair<std::string, std::string>> prefTexts;
  std::vector<std::string> overrides;
  std::string scriptFile;
  std::string recordFile;  // --record: the run's input, as a script
  bool autoplay = false;
  double autoplaySwitch = 0;  // > 0: the bots go to the other game after that many seconds of a scene
  bool drawHeadless = false;  // --draw: headless frames are drawn offscreen too, as a window's are
  std::string dumpFile;
  std::string screenshotFile;
  std::string logFile;
  double logMemoryEvery = 0;  // --log-memory S: resident memory logged every S seconds of play
  std::string root;           // where scenes/ and assets/ live
  bool help = false;
  bool validateOnly = false;      // --validate: check every scene and template, then exit
  std::vector<std::string> args;  // as given, for the recording's header
};

// Fills `out` from argv; on a bad option returns false with a message naming it.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usageText();

}  // namespace tb
