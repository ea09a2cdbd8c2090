#pragma once
// Where the saved progress lives: the folder given on the command line, or
// else the platform's per-user data folder (under $XDG_DATA_HOME here).

#include <string>

namespace tb {

// Empty (having logged why) when there is no per-user folder: the store then
// stays in memory.
std::string resolveDataDir(const std::string& given);

}  // namespace tb
