/*
 * Turns the input each frame saw into timed lines that a script run can read back, and builds the
 * command line for that replay. fromOptions() opens the file and writes the header,
 * platformEvents() adds a frame's actions, and shutdown() ends the file with a quit. They share
 * one stream, which shutdown() closes, so nothing may be recorded after it. Two counts of logged
 * errors are kept beside it: one marks which errors are already noted, the other stays at its
 * first value and decides whether a file beside the log survives.
 */
#include "app/InputRecorder.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "app/Options.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace tb {

namespace {

// A script word: as it is when it has no blank, quote or '#', else in double
// quotes. A word holding a double quote has no script form (empty result).
std::string scriptWord(const std::string& word) {
  if (word.find('"') != std::string::npos) return {};
  // An empty word goes to the quoted form, so an empty result can only mean a word holding a
  // double quote.
  if (!word.empty() && word.find_first_of(" \t\r#") == std::string::npos) return word;
  return "\"" + word + "\"";
}

// Nine significant digits bring a 32-bit float back unchanged: 0.1f is written as 0.100000001.
std::string number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

// errorsAtStart_ copies errorsSeen_, so the header must go on declaring errorsSeen_ first: members
// are initialised in declaration order.
InputRecorder::InputRecorder(std::FILE* file, std::string path, bool keepAlways)
    : file_(file),
      path_(std::move(path)),
      keepAlways_(keepAlways),
      errorsSeen_(Log::errorCount()),
      errorsAtStart_(errorsSeen_) {}

InputRecorder::~InputRecorder() {
  if (file_) std::fclose(file_);
}

std::unique_ptr<InputRecorder> InputRecorder::fromOptions(const Options& options, SystemTime clockStart,
                                                          std::string& error) {
  const bool asked = !options.recordFile.empty();
  if (!asked && options.logFile.empty()) return nullptr;
  const std::string path = asked ? options.recordFile : options.logFile + ".input";
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = (asked ? "--record: cannot write '" : "cannot write the input recording '") + path + "'";
    return nullptr;
  }
  auto recorder = std::make_unique<InputRecorder>(file, path, asked);
  recorder->writeHeader({"twinblade input recording", "seed " + std::to_string(options.seed),
                         "options: " + joinArguments(options.args),
                         "replay: " + joinArguments(replayArguments(options.args, path, formatRoundTrip(clockStart)))});
  return recorder;
}

void InputRecorder::writeHeader(const std::vector<std::string>& lines) {
  for (const auto& l : lines) std::fprintf(file_, "# %s\n", l.c_str());
  std::fflush(file_);
}

void InputRecorder::line(double at, const std::string& action) { std::fprintf(file_, "%.6f %s\n", at, action.c_str()); }

// A frame from 1.00 to 1.02 s is stamped 1.01: on replay App::applyScript() finds that too late
// for the frame ending at 1.00 and due in the next one.
void InputRecorder::platformEvents(World& world) {
  const Time& t = world.time();
  // The clocks have already moved to this frame's end: its middle is a time
  // that no other frame's end can round onto.
  const double at = t.unscaledTime - t.unscaledDeltaTime / 2.0;
  const Input& in = world.input();
  bool wrote = false;
  if (in.pointerDown) {
    line(at, "tap " + number(in.pointerPosition.x) + " " + number(in.pointerPosition.y));
    wrote = true;
  }
  for (const auto& path : in.scriptClicks) {
    const std::string word = scriptWord(path);
    if (word.empty())
      std::fprintf(file_, "# %.6f click of a path a script cannot name: %s\n", at, path.c_str());
    else
      line(at, "click " + word);
    wrote = true;
  }
  if (in.backDown) line(at, "key back"), wrote = true;
  if (in.deleteDown) line(at, "key delete"), wrote = true;
  for (bool gained : in.focusChanges) line(at, gained ? "focus gained" : "focus lost"), wrote = true;
  // Error lines logged since the last frame, as comments: where the run went wrong.
  if (const std::uint64_t errors = Log::errorCount(); errors != errorsSeen_) {
    // Only the newest message is written, so three errors in one frame give one line, with the
    // count up by three.
    std::fprintf(file_, "# %.6f error (%" PRIu64 " so far): %s\n", at, errors - errorsAtStart_,
                 Log::lastError().c_str());
    errorsSeen_ = errors;
    wrote = true;
  }
  if (wrote) std::fflush(file_);
}

void InputRecorder::sceneLoaded(World& world) {
  std::fprintf(file_, "# %.6f scene %d\n", world.time().unscaledTime, world.sceneIndex());
  std::fflush(file_);
}

void InputRecorder::shutdown(World& world) {
  const Time& t = world.time();
  // After the last frame's end and before the next one's: the replay stops
  // where this run stopped, whatever ended it.
  line(t.unscaledTime + t.unscaledDeltaTime / 2.0, "quit");
  std::fclose(file_);
  // Keeps the destructor from closing the stream a second time.
  file_ = nullptr;
  // Asks the log again instead of using errorsSeen_, so an error logged after the last
  // platformEvents() also keeps the file.
  if (!keepAlways_ && Log::errorCount() == errorsAtStart_) {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
}

// With recording "r" and time T, "--seed 7 --log a" becomes "--seed 7 --now T --script r"; a --now
// already given is kept and T is ignored.
std::vector<std::string> replayArguments(const std::vector<std::string>& args, const std::string& recording,
                                         const std::string& nowIfMissing) {
  std::vector<std::string> out;
  bool hasNow = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--autoplay") continue;
    if (a == "--script" || a == "--record" || a == "--dump" || a == "--screenshot" || a == "--log" ||
        a == "--log-memory" || a == "--autoplay-switch") {
      ++i;  // and its value
      continue;
    }
    hasNow = hasNow || a == "--now";
    out.push_back(a);
  }
  if (!hasNow && !nowIfMissing.empty()) {
    out.push_back("--now");
    out.push_back(nowIfMissing);
  }
  out.push_back("--script");
  out.push_back(recording);
  return out;
}

std::string joinArguments(const std::vector<std::string>& args) {
  std::string out;
  for (const auto& a : args) {
    if (!out.empty()) out += ' ';
    // An empty argument is quoted as well, or it would vanish from the line.
    out += a.find_first_of(" \t") == std::string::npos && !a.empty() ? a : "\"" + a + "\"";
  }
  return out;
}

}  // namespace tb
