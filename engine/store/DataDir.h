#pragma once
// Where the saved progress lives: the folder given on the command line, or
// else the platform's per-user data folder (under $XDG_DATA_HOME here; in the
// browser, /data, a folder kept in the page's IndexedDB by web/pre.js).

#include <string>

namespace tb {

// Empty (having logged why) when there is no per-user folder: the store then
// stays in memory.
std::string resolveDataDir(const std::string& given);

// After a write-out into the data folder: makes it last where the platform
// keeps files elsewhere (the browser: copies /data to IndexedDB, in the
// background). Nothing on the desktop, whose files are on disk already.
void syncDataDir();

}  // namespace tb
