#pragma once
// Date-time texts: ISO-8601 in, the round-trip form out.

#include <chrono>
#include <string>

namespace tb {

using SystemTime = std::chrono::system_clock::time_point;

// Accepts YYYY-MM-DDTHH:MM[:SS[.fraction]] followed by Z, ±HH:MM or nothing
// (then UTC). False on anything else, including impossible dates.
bool parseIso8601(const std::string& text, SystemTime& out);
// UTC as "YYYY-MM-DDTHH:MM:SS.fffffffZ" (seven fraction digits).
std::string formatRoundTrip(SystemTime t);

}  // namespace tb
