/*
 * Turns the command line into an Options record, stopping at the first mistake with a message in
 * `error`. parseOptions() walks the arguments once; a branch that needs a value draws it through a
 * shared helper that also moves the index on, then checks it with parseNumber() or splitPair()
 * where it has a form to keep. Repeating an option with a single value replaces the earlier one,
 * while preferences and overrides pile up in the order given. Checks that need the clock, the
 * files or the scenes are left to App::init().
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tb {

// The defaults named here are plain text, so they must be changed together with the code that
// applies them: the 600 frames, for one, are set in App::finished().
const char* usageText() {
  return "usage: twinblade [options]\n"
         "  --headless              no window, no sound; fixed frame time\n"
         "  --scene N|juice|knife   first scene (default 0)\n"
         "  --data-dir DIR          where saved progress lives\n"
         "  --settings FILE         ad unit ids, web links, clock service, ads simulation\n"
         "  --seed N  --dt S        random seed; frame time when headless (default 1/60)\n"
         "  --frames N | --seconds S   stop after that much (headless; default 600 frames)\n"
         "  --now ISO-8601          device clock at start\n"
         "  --pref KEY=INT  --pref-text KEY=TEXT   saved values written before the first scene\n"
         "  --set PATH:Component.field=JSON        override scene data as it loads\n"
         "  --script FILE           timed input\n"
         "  --record FILE           the run's input as a script, with the seed and options\n"
         "  --autoplay              a bot plays whichever game is shown\n"
         "  --autoplay-switch S     the bots go to the other game after S seconds in a scene\n"
         "  --draw                  headless: draw every frame offscreen, as a window does\n"
         "  --dump FILE             the state as JSON at exit\n"
         "  --screenshot FILE       PNG of the last frame\n"
         "  --log FILE              the debug log\n"
         "  --log-memory S          log the resident memory every S seconds of play\n"
         "  --root DIR              where scenes/ and assets/ live\n"
         "  --validate              check every scene and template, then exit (0, or 2 naming each problem)\n";
}

namespace {

// Succeeds only when the whole text is one number, so "12x" is refused. The integer branch may
// already have stored the 12 by then, so `out` means nothing after a failure. It takes no leading
// blank or plus sign, and a value too large for T fails instead of wrapping.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    // strtod needs a terminated string, which a string_view does not promise.
    std::string copy(s);
    double d = std::strtod(copy.c_str(), &end);
    // The finite check turns away "inf", "nan" and numbers too large for a double, such as
    // "1e999".
    if (end != copy.c_str() + copy.size() || !std::isfinite(d)) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
  }
}

// Splits at the first '=', so the value may hold more of them: "a=b=c" gives "a" and "b=c". "a="
// gives an empty value, and "=b" is refused for its empty key.
bool splitPair(const std::string& s, std::string& key, std::string& value) {
  auto eq = s.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  key = s.substr(0, eq);
  value = s.substr(eq + 1);
  return true;
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  // Keeps the raw arguments, less the program name, for the recorder's header and replay line. The
  // min() makes this an empty range when argc is 0, where argv + 1 would lie past the end.
  out.args.assign(argv + std::min(argc, 1), argv + argc);
  for (int i = 1; i < argc; ++i) {
    std::string opt = argv[i];
    // Takes the next argument as it stands, even one that looks like an option: "--log --draw"
    // logs to a file named "--draw" and draws nothing.
    auto next = [&](std::string& value) {
      if (i + 1 >= argc) {
        error = opt + " needs a value";
        return false;
      }
      value = argv[++i];
      return true;
    };
    // Returns false each time, so that a branch can set the message and leave in one statement.
    auto bad = [&](const std::string& value, const char* expected) {
      error = opt + ": '" + value + "' is not " + expected;
      return false;
    };
    std::string v;
    if (opt == "--headless") {
      out.headless = true;
    } else if (opt == "--autoplay") {
      out.autoplay = true;
    } else if (opt == "--draw") {
      out.drawHeadless = true;
    } else if (opt == "--log-memory") {
      if (!next(v)) return false;
      if (!parseNumber(v, out.logMemoryEvery) || out.logMemoryEvery <= 0) return bad(v, "a number of seconds");
    } else if (opt == "--autoplay-switch") {
      if (!next(v)) return false;
      if (!parseNumber(v, out.autoplaySwitch) || out.autoplaySwitch <= 0) return bad(v, "a number of seconds");
      // The bots are added only when autoplay is set, so a switch time alone has to turn it on.
      out.autoplay = true;
    } else if (opt == "--validate") {
      out.validateOnly = true;
    } else if (opt == "--help" || opt == "-h") {
      out.help = true;
    } else if (opt == "--scene") {
      // Only a negative index is refused here; the upper end depends on the build list, which
      // App::init() loads later.
      if (!next(v)) return false;
      if (v == "juice")
        out.scene = 0;
      else if (v == "knife")
        out.scene = 1;
      else if (!parseNumber(v, out.scene) || out.scene < 0)
        return bad(v, "a build index, juice or knife");
    } else if (opt == "--data-dir") {
      if (!next(out.dataDir)) return false;
    } else if (opt == "--settings") {
      if (!next(out.settingsFile)) return false;
    } else if (opt == "--root") {
      if (!next(out.root)) return false;
    } else if (opt == "--seed") {
      if (!next(v)) return false;
      if (!parseNumber(v, out.seed)) return bad(v, "a whole number");
    } else if (opt == "--dt") {
      if (!next(v)) return false;
      if (!parseNumber(v, out.dt) || out.dt <= 0 || out.dt > 1) return bad(v, "a frame time in (0, 1] seconds");
    } else if (opt == "--frames") {
      // Parsed into a local because out.frames is optional. Zero is a real value there, unlike an
      // unset one: the run then ends before its first frame.
      std::int64_t n = 0;
      if (!next(v)) return false;
      if (!parseNumber(v, n) || n < 0) return bad(v, "a frame count");
      out.frames = n;
    } else if (opt == "--seconds") {
      double s = 0;
      if (!next(v)) return false;
      if (!parseNumber(v, s) || s < 0) return bad(v, "a number of seconds");
      out.seconds = s;
    } else if (opt == "--now") {
      if (!next(v)) return false;
      out.now = v;
    } else if (opt == "--pref") {
      std::string key, value;
      std::int32_t n = 0;
      if (!next(v)) return false;
      if (!splitPair(v, key, value) || !parseNumber(value, n)) return bad(v, "KEY=INT (a 32-bit integer)");
      // Appended, not replaced: addEngineModules() writes the pairs in this order, so the last of
      // a repeated key is the last one written.
      out.prefInts.emplace_back(key, n);
    } else if (opt == "--pref-text") {
      std::string key, value;
      if (!next(v)) return false;
      if (!splitPair(v, key, value)) return bad(v, "KEY=TEXT");
      out.prefTexts.emplace_back(key, value);
    } else if (opt == "--set") {
      if (!next(v)) return false;
      out.overrides.push_back(v);
    } else if (opt == "--script") {
      if (!next(out.scriptFile)) return false;
    } else if (opt == "--record") {
      if (!next(out.recordFile)) return false;
    } else if (opt == "--dump") {
      if (!next(out.dumpFile)) return false;
    } else if (opt == "--screenshot") {
      if (!next(out.screenshotFile)) return false;
    } else if (opt == "--log") {
      if (!next(out.logFile)) return false;
    } else {
      error = "unknown option '" + opt + "'";
      return false;
    }
  }
  // Checked after the loop, since the two may come in either order. What counts is that both were
  // given, so "--frames 0" clashes too.
  if (out.frames && out.seconds) {
    error = "--frames and --seconds: give one of them";
    return false;
  }
  return true;
}

}  // namespace tb
