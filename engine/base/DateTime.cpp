/*
 * Converts between calendar dates, clock instants and tick counts, and reads and prints them as
 * text. Two day-count functions carry the calendar arithmetic, and the other conversions split an
 * instant into whole days and a time of day around them. SystemTime counts from 1970 and DateTime
 * counts 100 ns ticks from 0001-01-01, so a fixed shift of 719162 days joins the two. DateTime
 * sums saturate and clamp at the ends of the range, while the parsers refuse what does not fit.
 */
#include "engine/base/DateTime.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace tb {

namespace {

// Howard Hinnant's days_from_civil.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years start in March here, so January and February count to the year before and a leap day
  // comes last in its year.
  y -= m <= 2;
  // An era is 400 years. Subtracting 399 makes the division round down for negative years: y = -1
  // gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * month + 2) / 5 is the number of days before a month counted from March as 0: April
  // gives 31 and May gives 61.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01, which
  // therefore gives 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of daysFromCivil: z counts days from 1970-01-01 and is negative before it.
void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365, so the last day of a leap year does not spill
  // into the next. For the era's last day, 146096, this gives 145999 / 365 = 399, not 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Inverts the month formula of daysFromCivil: day 31 of the March-based year gives 157 / 153 =
  // 1, which is April, and then day 1.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Needs exactly `count` digits and moves i past them. After a failure i may have moved part of the
// way, so callers give up on the whole text. The cast is needed because isdigit is undefined for
// negative char values.
bool digits(const std::string& s, std::size_t& i, int count, int& out) {
  out = 0;
  for (int k = 0; k < count; ++k, ++i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool expect(const std::string& s, std::size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

}  // namespace

// Date, hour and minute are required; seconds, fraction and offset may be left out, and a time
// with no offset is taken as UTC. `out` and `offsetOut` are written only on success.
bool parseIso8601(const std::string& s, SystemTime& out, int* offsetOut) {
  std::size_t i = 0;
  int year, month, day, hour, minute, second = 0;
  if (!digits(s, i, 4, year) || !expect(s, i, '-') || !digits(s, i, 2, month) || !expect(s, i, '-') ||
      !digits(s, i, 2, day) || !expect(s, i, 'T') || !digits(s, i, 2, hour) || !expect(s, i, ':') ||
      !digits(s, i, 2, minute))
    return false;
  long long fractionNs = 0;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!digits(s, i, 2, second)) return false;
    if (i < s.size() && s[i] == '.') {
      ++i;
      int n = 0;
      long long scale = 100000000;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // Digits after the ninth are consumed but dropped, being finer than a nanosecond. For
        // ".25" the sum is 200000000 + 50000000 ns.
        if (n++ < 9) {
          fractionNs += (s[i] - '0') * scale;
          scale /= 10;
        }
        ++i;
      }
      if (n == 0) return false;
    }
  }
  int offsetMinutes = 0;
  if (i < s.size()) {
    if (s[i] == 'Z') {
      ++i;
    } else if (s[i] == '+' || s[i] == '-') {
      int sign = s[i] == '-' ? -1 : 1;
      ++i;
      int oh, om;
      if (!digits(s, i, 2, oh) || !expect(s, i, ':') || !digits(s, i, 2, om) || oh > 23 || om > 59) return false;
      offsetMinutes = sign * (oh * 60 + om);
    } else {
      return false;
    }
  }
  if (i != s.size()) return false;
  static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is tested before it indexes monthDays. The table allows 29 days in February, so
  // other years need the separate leap test.
  if (month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] || (month == 2 && day == 29 && !leap) ||
      hour > 23 || minute > 59 || second > 59)
    return false;
  long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // Subtracting the offset turns local time into UTC: 12:00+02:00 becomes 10:00.
  long long secs = days * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
  // The system clock counts nanoseconds in 64 bits: about the years 1678 to 2261.
  constexpr long long limit = std::numeric_limits<SystemTime::rep>::max() / 1'000'000'000 - 1;
  // The limit is a second short of the maximum, which leaves room to add the fraction below.
  if (secs > limit || secs < -limit) return false;
  out = SystemTime(std::chrono::duration_cast<SystemTime::duration>(std::chrono::seconds(secs) +
                                                                    std::chrono::nanoseconds(fractionNs)));
  if (offsetOut) *offsetOut = offsetMinutes;
  return true;
}

std::string formatRoundTrip(SystemTime t) {
  using namespace std::chrono;
  auto ticks = duration_cast<nanoseconds>(t.time_since_epoch()).count() / 100;  // 100 ns ticks
  // Rounds down, not toward zero, so that the fraction is never negative: one tick before 1970
  // gives second -1 and fraction 9999999.
  long long secs = ticks >= 0 ? ticks / 10000000 : -((-ticks + 9999999) / 10000000);
  long long frac = ticks - secs * 10000000;
  // Rounded down for the same reason: second -1 falls on day -1 with 86399 left over, which prints
  // as 23:59:59.
  long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  long long rem = secs - days * 86400;
  long long y;
  unsigned m, d;
  civilFromDays(days, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lldZ", y, m, d, rem / 3600, rem / 60 % 60,
                rem % 60, frac);
  return buf;
}

// ---- DateTime and TimeSpan

namespace {

constexpr std::int64_t ticksPerDay = 86400 * TimeSpan::ticksPerSecond;
constexpr long long daysTo1970 = 719162;  // from 0001-01-01
constexpr std::int64_t unixEpochTicks = daysTo1970 * ticksPerDay;

std::int64_t clampTicks(std::int64_t t) {
  return t < DateTime::minTicks ? DateTime::minTicks : t > DateTime::maxTicks ? DateTime::maxTicks : t;
}

// A sum overflows only when both operands have the same sign, so the sign of b tells which end was
// passed.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
  return r;
}

// INT64_MIN has no positive counterpart in 64 bits, so the result is one short of it.
std::int64_t saturatingNegate(std::int64_t a) { return a == INT64_MIN ? INT64_MAX : -a; }

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1 to 12 because it indexes the table; the callers clamp or check it first.
int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

struct CivilDate {
  int year, month, day;
};

// civilFromDays counts from 1970, hence the shift: tick 0 becomes day -719162, which is
// 0001-01-01.
CivilDate civilDate(std::int64_t ticks) {
  long long y;
  unsigned m, d;
  civilFromDays(ticks / ticksPerDay - daysTo1970, y, m, d);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Fixed-width digits at s[i..]; false when they are not all there.
bool fixedDigits(std::string_view s, std::size_t& i, int count, int& out) {
  out = 0;
  for (int k = 0; k < count; ++k, ++i) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// Reads an offset such as "+05:30" as signed minutes, here 330, and accepts at most 14:00 either
// way. `minutes` is set only on success.
bool offsetAt(std::string_view s, std::size_t& i, int& minutes) {
  if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
  const int sign = s[i] == '-' ? -1 : 1;
  ++i;
  int h, m;
  if (!fixedDigits(s, i, 2, h) || i >= s.size() || s[i] != ':') return false;
  ++i;
  if (!fixedDigits(s, i, 2, m) || h > 14 || m > 59 || (h == 14 && m > 0)) return false;
  minutes = sign * (h * 60 + m);
  return true;
}

}  // namespace

TimeSpan TimeSpan::fromSeconds(double seconds) {
  // Only NaN differs from itself. It would pass both limit tests below and reach the cast, where
  // its result is undefined.
  if (seconds != seconds) return TimeSpan();
  const double ticks = seconds * static_cast<double>(ticksPerSecond);
  // Converting a double outside the 64-bit range is undefined, so large values and infinities are
  // caught a little before the limit of about 9.22e18.
  if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
  if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
  return TimeSpan(static_cast<std::int64_t>(ticks));
}

TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(saturatingAdd(a.ticks_, b.ticks_)); }
TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(saturatingAdd(a.ticks_, saturatingNegate(b.ticks_))); }
TimeSpan TimeSpan::operator-() const { return TimeSpan(saturatingNegate(ticks_)); }

// The other conversions and sums end in this clamp, which is what keeps their results within the
// range of DateTime.
DateTime DateTime::fromTicks(std::int64_t ticks) { return DateTime(clampTicks(ticks)); }

// Corrects a bad date instead of failing: month 13 becomes 12, and then day 31 becomes 30 if the
// month is April. The time of day is not clamped but carries over, so hour 24 gives the next
// midnight.
DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t fractionTicks) {
  if (year < 1) return minValue();
  if (year > 9999) return maxValue();
  month = month < 1 ? 1 : month > 12 ? 12 : month;
  day = day < 1 ? 1 : day > daysInMonth(year, month) ? daysInMonth(year, month) : day;
  const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + daysTo1970;
  // Hours, minutes and seconds are small enough here that this cannot overflow.
  const std::int64_t t = days * ticksPerDay +
                         (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TimeSpan::ticksPerSecond +
                         fractionTicks;
  return fromTicks(t);
}

DateTime DateTime::fromSystemTime(SystemTime t) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  // Rounds down, so -1 ns gives tick -1. Adding 1 before the negation also keeps INT64_MIN from
  // overflowing.
  const std::int64_t ticks = ns >= 0 ? ns / 100 : -((-(ns + 1)) / 100) - 1;
  return fromTicks(saturatingAdd(ticks, unixEpochTicks));
}

SystemTime DateTime::toSystemTime() const {
  // Nanoseconds in 64 bits cover far less than DateTime does, so the ticks are held to what can be
  // multiplied by 100. The year 9999 comes out as 2262.
  constexpr std::int64_t limit = INT64_MAX / 100 - 1;
  std::int64_t t = ticks_ - unixEpochTicks;
  t = t > limit ? limit : t < -limit ? -limit : t;
  return SystemTime(std::chrono::duration_cast<SystemTime::duration>(std::chrono::nanoseconds(t * 100)));
}

int DateTime::year() const { return civilDate(ticks_).year; }
int DateTime::month() const { return civilDate(ticks_).month; }
int DateTime::day() const { return civilDate(ticks_).day; }

DateTime operator+(DateTime t, TimeSpan s) { return DateTime::fromTicks(saturatingAdd(t.ticks_, s.ticks())); }
DateTime operator-(DateTime t, TimeSpan s) { return t + (-s); }
// Needs no saturation: two times within the years 1 to 9999 differ by about 3.2e18 ticks at most,
// which fits in 64 bits.
TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan::fromTicks(a.ticks_ - b.ticks_); }

// Walks format and text together, one run of equal format characters at a time, and succeeds only
// when both are used up. Fields that the format omits keep their defaults, 0001-01-01 at midnight.
// The result is in UTC, and a text without an offset is taken as UTC, with `offsetOut` left empty
// to tell the two apart. Both outputs are written only on success.
bool parseExact(std::string_view text, std::string_view format, DateTime& out, std::optional<int>* offsetOut) {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  std::int64_t fraction = 0;
  std::optional<int> offset;
  std::size_t i = 0;  // in text
  std::size_t f = 0;  // in format
  while (f < format.size()) {
    const char c = format[f];
    // Quoted text must match exactly, and a quote that is not closed fails the parse.
    if (c == '\'') {
      const std::size_t close = format.find('\'', f + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view literal = format.substr(f + 1, close - f - 1);
      // i never passes the end of the text, so substr cannot throw; a text that is too short just
      // compares unequal.
      if (text.substr(i, literal.size()) != literal) return false;
      i += literal.size();
      f = close + 1;
      continue;
    }
    std::size_t run = 1;
    while (f + run < format.size() && format[f + run] == c) ++run;
    struct Numeric {
      char letter;
      std::size_t width;
      int* field;
    };
    const Numeric numeric[] = {{'y', 4, &year}, {'M', 2, &month},  {'d', 2, &day},
                               {'H', 2, &hour}, {'m', 2, &minute}, {'s', 2, &second}};
    // Handles one run and moves i past what it matched. A numeric letter must have exactly its
    // listed width, so "yyyy" is accepted and "yy" is not.
    const bool ok = [&] {
      for (const Numeric& n : numeric)
        if (n.letter == c) return run == n.width && fixedDigits(text, i, static_cast<int>(run), *n.field);
      switch (c) {
        case 'f': {
          int digits;
          // Seven digits are the precision of a tick, and they still fit in an int.
          if (run > 7 || !fixedDigits(text, i, static_cast<int>(run), digits)) return false;
          fraction = digits;
          // Scales the digits to ticks: "25" under "ff" is multiplied by ten five times and gives
          // 2500000, a quarter of a second.
          for (std::size_t k = run; k < 7; ++k) fraction *= 10;
          return true;
        }
        case 'z': {
          int m;
          if (run != 3 || !offsetAt(text, i, m)) return false;
          offset = m;
          return true;
        }
        // Accepts Z, a numeric offset or nothing at all. Nothing leaves `offset` empty, unlike the
        // 0 that Z sets.
        case 'K': {
          if (run != 1) return false;
          if (i < text.size() && text[i] == 'Z') {
            ++i;
            offset = 0;
            return true;
          }
          int m;
          if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (!offsetAt(text, i, m)) return false;
            offset = m;
          }
          return true;
        }
        default:
          if (std::isalpha(static_cast<unsigned char>(c))) return false;  // a specifier outside the subset
          // Other characters stand for themselves, and the text must repeat them as often as the
          // format does.
          for (std::size_t k = 0; k < run; ++k, ++i)
            if (i >= text.size() || text[i] != c) return false;
          return true;
      }
    }();
    if (!ok) return false;
    f += run;
  }
  if (i != text.size()) return false;
  // Checked before fromCivil, which would quietly clamp a bad date. The month test comes before
  // daysInMonth, which uses the month as an index.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  const DateTime local = DateTime::fromCivil(year, month, day, hour, minute, second, fraction);
  const std::int64_t utc =
      local.ticks() - static_cast<std::int64_t>(offset.value_or(0)) * 60 * TimeSpan::ticksPerSecond;
  // An offset can move a valid local time out of range, as with 0001-01-01 00:00 at +01:00. That
  // is refused here because fromTicks would clamp it.
  if (utc < DateTime::minTicks || utc > DateTime::maxTicks) return false;
  out = DateTime::fromTicks(utc);
  if (offsetOut) *offsetOut = offset;
  return true;
}

std::string formatRoundTrip(DateTime t) { return std::string(roundTripText(t).view()); }

// Writes through the moving pointer p straight into the result's own array, with no string built.
// The pieces add up to 28 characters, so a change to the layout must still fit `chars`.
RoundTripText roundTripText(DateTime t) {
  RoundTripText out;
  char* p = out.chars.data();
  // Fixed-width decimal digits, most significant first.
  const auto digits = [&p](long long v, int count) {
    // Fills from the right because v % 10 yields the last digit first: 42 in four places becomes
    // 0042.
    for (int i = count - 1; i >= 0; --i, v /= 10) p[i] = static_cast<char>('0' + v % 10);
    p += count;
  };
  const auto put = [&p](char c) { *p++ = c; };
  const CivilDate date = civilDate(t.ticks());  // years 1 to 9999: always four digits
  digits(date.year, 4);
  put('-');
  digits(date.month, 2);
  put('-');
  digits(date.day, 2);
  put('T');
  digits(t.hour(), 2);
  put(':');
  digits(t.minute(), 2);
  put(':');
  digits(t.second(), 2);
  put('.');
  digits(t.fractionTicks(), 7);
  put('Z');
  return out;
}

// Shows whole seconds; the fraction is cut off, not rounded.
std::string formatLog(DateTime t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year(), t.month(), t.day(), t.hour(), t.minute(),
                t.second());
  return buf;
}

}  // namespace tb
