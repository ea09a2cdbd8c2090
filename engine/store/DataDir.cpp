#include "engine/store/DataDir.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include "engine/base/Log.h"

namespace tb {

std::string resolveDataDir(const std::string& given) {
  if (!given.empty()) return given;
  // Needs no SDL_Init: it only reads the environment and creates the folder.
  char* path = SDL_GetPrefPath("", "twinblade");
  if (!path) {
    Log::error(std::string("store: no per-user data folder (") + SDL_GetError() +
               "); saved progress is kept in memory only. Consider --data-dir.");
    return {};
  }
  std::string dir = path;
  SDL_free(path);
  return dir;
}

void syncDataDir() {}

}  // namespace tb
