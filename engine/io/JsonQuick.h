#pragma once
// The quick path of parseJson(): a parser of plain, valid JSON straight into
// Value, for the scene files a start reads (the general parser spends most of
// a scene's build in its lexer). It gives the very Value the general parser
// gives, or gives up: on anything it does not take as it is (an error of any
// kind, a byte-order mark, a number out of range, a duplicate key, deep
// nesting), parseJson() runs the general parser, whose result and messages
// are then the ones given.

#include <string>

#include "engine/base/Value.h"

namespace tb {

// True with `out` set when `text` starts with a JSON value it takes (what
// follows the value is not read, as with the general parser); false, with
// `out` unspecified, otherwise.
bool parseJsonQuickly(const std::string& text, Value& out);
// The general parser alone (nlohmann-json).
bool parseJsonGeneral(const std::string& text, Value& out, std::string& error);

}  // namespace tb
