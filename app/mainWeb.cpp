// The browser's entry point. The page's query string is the command line
// (web/pre.js turns "?scene=2&seed=5&autoplay" into "--scene 2 --seed 5
// --autoplay"); the frame loop is the browser's: one App::step() per
// animation frame, so the page never blocks.

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/io/StateDump.h"

namespace {

std::unique_ptr<tb::App> app;
std::string lastDump;

void frame() {
  if (app->step()) return;
  emscripten_cancel_main_loop();
  app->finish();
  std::puts("twinblade: the run is over");
}

}  // namespace

// For the page and its test: the state dump of the running world as JSON
// (the desktop's --dump), valid until the next call; "" before the first frame.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tbDumpState() {
  lastDump = app ? tb::dumpState(app->world()).toPrettyJson(1) : std::string();
  return lastDump.c_str();
}

int main(int argc, char** argv) {
  tb::Options options;
  std::string error;
  if (!tb::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "twinblade: %s\n", error.c_str());
    return tb::App::exitBadInput;
  }
  app = std::make_unique<tb::App>(std::move(options));
  if (int status = app->init(); status != tb::App::exitOk) {
    app.reset();
    return status;
  }
  // 0: the browser's own frame rate; false: main returns, the runtime stays.
  emscripten_set_main_loop(frame, 0, false);
  return tb::App::exitOk;
}
