#include "engine/base/ProgrammerError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Log.h"

namespace tb {

void programmerError(std::string_view what) {
  Log::setEcho(true);  // tests silence the log; this must reach stderr whatever the setting
  Log::error("programmer error: " + std::string(what));
  std::abort();
}

std::string readableTypeName(const char* typeidName) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeidName, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeidName);
}

}  // namespace tb
