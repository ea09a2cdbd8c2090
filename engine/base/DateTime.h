#pragma once
// Date-times. Two kinds live here:
//  - SystemTime texts for the harness (--now): ISO-8601 in, the round-trip form out.
//  - DateTime and TimeSpan, the calendar values the game keeps and saves: 100 ns
//    ticks from 0001-01-01T00:00:00 UTC, years 1 to 9999. Any saved or fetched text
//    that parses fits, and arithmetic saturates at the ends of that range instead of
//    overflowing, so a corrupt date can give a wrong answer but never undefined
//    behaviour.
//
// parseExact reads text in a custom date-time format, the subset that date-times
// are exchanged in here:
//   yyyy MM dd HH mm ss   fixed-width fields (4, 2, 2, 2, 2, 2 digits)
//   f .. fffffff          exactly that many fraction digits
//   zzz                   an offset "+HH:MM" or "-HH:MM" (required)
//   K                     "Z", "+HH:MM", "-HH:MM" or nothing
//   'text'                literal text; any other character matches itself
// The whole text must be used, and an impossible date (February 30, hour 24) is
// refused. The result is the UTC instant: the offset in the text is applied.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

using SystemTime = std::chrono::system_clock::time_point;

// Accepts YYYY-MM-DDTHH:MM[:SS[.fraction]] followed by Z, ±HH:MM or nothing
// (then UTC). False on anything else, including impossible dates and dates
// the system clock cannot hold (before 1678 or after 2261). The offset
// found in the text (0 for Z or none) goes to `offsetMinutes` when given.
bool parseIso8601(const std::string& text, SystemTime& out, int* offsetMinutes = nullptr);
// UTC as "YYYY-MM-DDTHH:MM:SS.fffffffZ" (seven fraction digits).
std::string formatRoundTrip(SystemTime t);

class TimeSpan {
 public:
  static constexpr std::int64_t ticksPerSecond = 10'000'000;

  constexpr TimeSpan() = default;
  static constexpr TimeSpan fromTicks(std::int64_t t) { return TimeSpan(t); }
  // Clamped to what fits; NaN reads as zero.
  static TimeSpan fromSeconds(double seconds);
  static TimeSpan fromHours(double hours) { return fromSeconds(hours * 3600.0); }
  static TimeSpan fromDays(double days) { return fromSeconds(days * 86400.0); }

  constexpr std::int64_t ticks() const { return ticks_; }
  double totalSeconds() const { return static_cast<double>(ticks_) / ticksPerSecond; }
  double totalHours() const { return totalSeconds() / 3600.0; }
  // Components, signed like the span: whole days, then hours 0..23, minutes and
  // seconds 0..59 (negative for a negative span).
  std::int64_t days() const { return ticks_ / (86400 * ticksPerSecond); }
  int hours() const { return static_cast<int>(ticks_ / (3600 * ticksPerSecond) % 24); }
  int minutes() const { return static_cast<int>(ticks_ / (60 * ticksPerSecond) % 60); }
  int seconds() const { return static_cast<int>(ticks_ / ticksPerSecond % 60); }

  friend TimeSpan operator+(TimeSpan a, TimeSpan b);  // saturating
  friend TimeSpan operator-(TimeSpan a, TimeSpan b);  // saturating
  TimeSpan operator-() const;
  friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

 private:
  constexpr explicit TimeSpan(std::int64_t t) : ticks_(t) {}
  std::int64_t ticks_ = 0;
};

class DateTime {
 public:
  // 0001-01-01T00:00:00 and 9999-12-31T23:59:59.9999999.
  static constexpr std::int64_t minTicks = 0;
  static constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;

  constexpr DateTime() = default;
  static DateTime minValue() { return DateTime(minTicks); }
  static DateTime maxValue() { return DateTime(maxTicks); }
  static DateTime fromTicks(std::int64_t ticks);  // clamped into the range
  // Clamped into the range.
  static DateTime fromCivil(int year, int month, int day, int hour, int minute, int second,
                            std::int64_t fractionTicks = 0);
  static DateTime fromSystemTime(SystemTime t);
  SystemTime toSystemTime() const;  // clamped to what SystemTime holds

  constexpr std::int64_t ticks() const { return ticks_; }
  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks_ / (3600 * TimeSpan::ticksPerSecond) % 24); }
  int minute() const { return static_cast<int>(ticks_ / (60 * TimeSpan::ticksPerSecond) % 60); }
  int second() const { return static_cast<int>(ticks_ / TimeSpan::ticksPerSecond % 60); }
  std::int64_t fractionTicks() const { return ticks_ % TimeSpan::ticksPerSecond; }

  friend DateTime operator+(DateTime t, TimeSpan s);  // saturating at the range's ends
  friend DateTime operator-(DateTime t, TimeSpan s);
  friend TimeSpan operator-(DateTime a, DateTime b);  // always fits
  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  constexpr explicit DateTime(std::int64_t t) : ticks_(t) {}
  std::int64_t ticks_ = 0;
};

// The round-trip form: "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK".
inline constexpr std::string_view roundTripFormat = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

// See the top of this file. False, with `out` untouched, unless the text
// matches the format exactly. `offsetMinutes` receives the text's offset (none
// when it carries none). A format using anything outside the subset never
// matches.
bool parseExact(std::string_view text, std::string_view format, DateTime& out,
                std::optional<int>* offsetMinutes = nullptr);
// The UTC round-trip text: "2026-12-23T10:15:00.0000000Z".
std::string formatRoundTrip(DateTime t);
// The same text in place, for callers that write it every frame.
struct RoundTripText {
  std::array<char, 28> chars;
  std::string_view view() const { return {chars.data(), chars.size()}; }
};
RoundTripText roundTripText(DateTime t);
// "yyyy/MM/dd HH:mm:ss".
std::string formatLog(DateTime t);

}  // namespace tb
