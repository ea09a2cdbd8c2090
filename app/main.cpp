/*
 * Turns the command line into options and hands them to one App, whose init and run results become
 * the process's exit status.
 */
#include <cstdio>

#include "app/App.h"

int main(int argc, char** argv) {
  tb::Options options;
  std::string error;
  if (!tb::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "twinblade: %s\n%s", error.c_str(), tb::usageText());
    return tb::App::exitBadInput;
  }
  if (options.help) {
    std::fputs(tb::usageText(), stdout);
    return tb::App::exitOk;
  }
  tb::App app(std::move(options));
  int status = app.init();
  if (status != tb::App::exitOk) return status;
  return app.run();
}
