#pragma once
// Programmer errors: a broken contract between game code and the engine (a
// component type used without its reflection list, an operation scheduled by
// a member that was never listed). They are checked in every build, logged
// with what to fix, and end the program at once. Bad data and I/O failures are
// never programmer errors: they are logged and survived (Log.h).

#include <string>
#include <string_view>

namespace tb {

[[noreturn]] void programmerError(std::string_view what);

// A readable name of a C++ type from its typeid name ("tb::Thrower").
std::string readableTypeName(const char* typeidName);

}  // namespace tb
