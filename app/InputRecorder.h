#pragma once
// The run's input as a script (docs/harness.md): every tap, click, key and
// focus change a frame saw -- from the window, the script or a bot -- written
// at the middle of its frame, so that --script of the file applies each one in
// the frame it happened in. A header of comment lines holds the seed, the
// options and the command line that replays the run; comment lines in it note
// each scene load and each error line logged. Each line is flushed as
// it is written: a crash, a sanitizer stop or a kill keeps the recording so far.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/core/Module.h"

namespace tb {

struct Options;

class InputRecorder : public Module {
 public:
  // `keepAlways` false: the file is removed at a normal end unless an error
  // line was logged meanwhile (the recording that sits beside the log).
  InputRecorder(std::FILE* file, std::string path, bool keepAlways);
  ~InputRecorder() override;

  // The recorder the options ask for: --record FILE, else beside --log FILE
  // as FILE.input; null when neither, or (with `error` set) when the file
  // cannot be written. `clockStart` is the device clock at start: the replay
  // line pins it with --now when the run did not, so that the reward timers
  // see the same time again.
  static std::unique_ptr<InputRecorder> fromOptions(const Options& options, SystemTime clockStart, std::string& error);

  void platformEvents(World& world) override;
  void sceneLoaded(World& world) override;
  void shutdown(World& world) override;

  void writeHeader(const std::vector<std::string>& lines);

 private:
  void line(double at, const std::string& action);

  std::FILE* file_;
  std::string path_;
  bool keepAlways_;
  std::uint64_t errorsSeen_;
  std::uint64_t errorsAtStart_;
};

// The command line that replays a recorded run: the options less those that
// make input or output (--autoplay, --autoplay-switch, --script, --record,
// --dump, --screenshot, --log), plus --script `recording`.
std::vector<std::string> replayArguments(const std::vector<std::string>& args, const std::string& recording,
                                         const std::string& nowIfMissing = "");
// Arguments joined for a comment line, those with blanks in double quotes.
std::string joinArguments(const std::vector<std::string>& args);

}  // namespace tb
