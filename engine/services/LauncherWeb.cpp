#include <emscripten/emscripten.h>

#include "engine/base/Log.h"
#include "engine/services/Launcher.h"
#include "engine/services/UrlOpener.h"

// The browser's launcher: a page starts no programs. The one helper it
// stands in for is the URL opener ("xdg-open <address>"), whose address opens
// in a new tab through window.open; the address has been checked to be http
// or https by the opener, and is checked again here. Anything else is refused.

namespace {
// noopener: the new page gets no handle on this one.
EM_JS(void, openInNewTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
}  // namespace

namespace tb {

Launcher::~Launcher() = default;

bool Launcher::start(const std::vector<std::string>& argv) {
  if (argv.size() == 2 && argv[0] == "xdg-open" && isWebAddress(argv[1])) {
    openInNewTab(argv[1].c_str());
    return true;
  }
  Log::error("launch: " + (argv.empty() ? std::string("nothing") : argv[0]) + " is not available in the browser");
  return false;
}

void Launcher::reap() {}

}  // namespace tb
