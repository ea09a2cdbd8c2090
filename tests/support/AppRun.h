#pragma once
// The app run in this process, as main() runs it, for fuzzing its inputs:
// the log and the class-wide fields start fresh, and what it prints to stderr
// is kept.

#include <functional>
#include <string>

#include "app/Options.h"

namespace tb {
class App;
}

namespace tb::test {

struct AppRun {
  int status = -1;
  std::string stderrText;
};

AppRun runApp(const Options& options);

// The same without capturing stderr; `beforeRun` sees the app after init
// (to add a module). Returns the exit status.
int playApp(const Options& options, const std::function<void(App&)>& beforeRun = {});

// Options of a short headless autoplay run of a game scene, from the
// repository's own scenes, on the data folder `dataDir`.
Options gameRun(int scene, const std::string& dataDir, double seconds);

}  // namespace tb::test
