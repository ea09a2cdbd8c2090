#pragma once
// JSON text to and from Value (nlohmann-json underneath), and whole files.

#include <string>

#include "engine/base/Value.h"

namespace tb {

// Parses JSON text. On a syntax error returns false with a message that says
// where ("line 3, column 14: ...").
bool parseJson(const std::string& text, Value& out, std::string& error);
// Reads and parses a file; the error names the file.
bool readJsonFile(const std::string& path, Value& out, std::string& error);
// Reads the asset at `root`/assets/`asset`; the error names it as the data
// does ("assets/sounds/coin.json: ..."), without the root.
bool readAssetJson(const std::string& root, const std::string& asset, Value& out, std::string& error);
bool readTextFile(const std::string& path, std::string& out);
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace tb
