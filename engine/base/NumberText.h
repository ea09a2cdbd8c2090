#pragma once
// Numbers as the shortest text that reads back to the same value ("1",
// "0.005", "1e+30"), and text read back as a double. The desktop build uses
// <charconv>; the web build's standard library has no floating-point
// <charconv>, so it has its own variant (NumberTextWeb.cpp) with the same
// round-trip guarantee (the text may be spelled differently).

namespace tb {

// Writes into [first, last); returns the end of the text, or nullptr when it
// does not fit (32 bytes always do). Finite values only.
char* shortestText(char* first, char* last, float v);
char* shortestText(char* first, char* last, double v);
// Reads all of [first, last) as a decimal number; false when it is not one.
bool readDouble(const char* first, const char* last, double& out);

}  // namespace tb
