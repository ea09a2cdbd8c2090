// Calendar date-times: exact parsing of custom formats, the round-trip text,
// components and saturating arithmetic at the ends of the range.

#include <gtest/gtest.h>

#include "engine/base/DateTime.h"
#include "engine/base/Event.h"

namespace tb {
namespace {

// The quoted T is a literal. The format holds minutes but no seconds, so an accepted text gives a
// whole minute.
constexpr std::string_view clockFormat = "yyyy-MM-dd'T'HH:mmzzz";

struct ParseCase {
  const char* text;
  std::string_view format;
  bool ok;
  const char* utc;  // the round-trip text of the result
  // Minutes east of UTC, so -04:00 is -240. It is empty when the text carries no offset, which
  // differs from the 0 that a Z gives.
  std::optional<int> offset;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << "\" as \"" << c.format << '"'; }
};

class ParseExact : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseExact, MatchesWholeTextOrRefuses) {
  const ParseCase& c = GetParam();
  // No row yields this date, so a refused parse that wrote to t would be noticed below.
  DateTime t = DateTime::fromCivil(2000, 1, 1, 0, 0, 0);
  const DateTime before = t;
  // A value no row expects: an accepted text without an offset has to clear it, and one with an
  // offset has to replace it.
  std::optional<int> offset = 12345;
  EXPECT_EQ(parseExact(c.text, c.format, t, &offset), c.ok) << c.text;
  if (c.ok) {
    // The parsed value is in UTC, so the offset has already been subtracted: 10:15 at +05:30 is
    // 10:15 less 330 minutes, which is 04:45.
    EXPECT_EQ(formatRoundTrip(t), c.utc);
    EXPECT_EQ(offset, c.offset);
  } else {
    EXPECT_EQ(t, before) << "a refused text leaves the value alone";
  }
}

// The rows come in pairs around a limit. The first and last ticks of the range parse, while
// 0001-01-01T00:30+01:00 is refused because taking off the hour lands 30 minutes before the range
// starts. Likewise 29 February passes for 2024 and fails for 2023, and a fraction passes with
// seven digits but fails with eight or none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseExact,
    ::testing::Values(
        ParseCase{"2026-12-23T10:15-04:00", clockFormat, true, "2026-12-23T14:15:00.0000000Z", -240},
        ParseCase{"2026-12-23T10:15+05:30", clockFormat, true, "2026-12-23T04:45:00.0000000Z", 330},
        ParseCase{"2026-12-23T10:15Z", clockFormat, false, "", {}},          // zzz wants a numeric offset
        ParseCase{"2026-12-23T10:15", clockFormat, false, "", {}},           // and a present one
        ParseCase{"2026-12-23T10:15:42-04:00", clockFormat, false, "", {}},  // seconds are not in the format
        ParseCase{"2026-02-30T10:15+00:00", clockFormat, false, "", {}},
        ParseCase{"2026-12-23T24:00+00:00", clockFormat, false, "", {}},
        ParseCase{"2026-12-23T10:15+15:00", clockFormat, false, "", {}},
        ParseCase{"0001-01-01T00:30+01:00", clockFormat, false, "", {}},  // before the first moment
        ParseCase{"2026-12-23T10:15:00.0000000Z", roundTripFormat, true, "2026-12-23T10:15:00.0000000Z", 0},
        ParseCase{"2026-12-23T10:15:00.1234567+02:00", roundTripFormat, true, "2026-12-23T08:15:00.1234567Z", 120},
        ParseCase{"2026-12-23T10:15:00.0000000", roundTripFormat, true, "2026-12-23T10:15:00.0000000Z", {}},
        ParseCase{"0001-01-01T00:00:00.0000000Z", roundTripFormat, true, "0001-01-01T00:00:00.0000000Z", 0},
        ParseCase{"9999-12-31T23:59:59.9999999Z", roundTripFormat, true, "9999-12-31T23:59:59.9999999Z", 0},
        ParseCase{"2024-02-29T00:00:00.0000000Z", roundTripFormat, true, "2024-02-29T00:00:00.0000000Z", 0},
        ParseCase{"2023-02-29T00:00:00.0000000Z", roundTripFormat, false, "", {}},
        ParseCase{"2026-12-23T10:15:00Z", roundTripFormat, false, "", {}},  // the fraction is required
        ParseCase{"2026-12-23T10:15:00.00000000Z", roundTripFormat, false, "", {}},
        ParseCase{"2026-12-23T10:15:00.0000000Zjunk", roundTripFormat, false, "", {}},
        ParseCase{"12/23/2026 10:15:00", roundTripFormat, false, "", {}}, ParseCase{"", roundTripFormat, false, "", {}},
        ParseCase{"garbage", roundTripFormat, false, "", {}},
        ParseCase{"2026-12-23", "yyyy-MM-dd", true, "2026-12-23T00:00:00.0000000Z", {}},
        ParseCase{"23 Dec 2026", "dd MMM yyyy", false, "", {}},  // outside the subset: never matches
        ParseCase{"2026-12-23T10:15:00.0000000Z", "yyyy-MM-dd'T", false, "", {}}));

TEST(DateTime, RoundTripTextParsesBackToTheSameTicks) {
  // The last value ends in 123 ticks, and a second has ten million, so its fraction reads
  // .0000123. Losing one digit while writing or reading would change the ticks.
  for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{1}, DateTime::maxTicks, std::int64_t{639020000000000123}}) {
    DateTime t = DateTime::fromTicks(ticks), back;
    ASSERT_TRUE(parseExact(formatRoundTrip(t), roundTripFormat, back)) << formatRoundTrip(t);
    EXPECT_EQ(back, t);
  }
}

TEST(DateTime, ComponentsSystemTimeAndTheLogForm) {
  // The last argument is in ticks, not milliseconds: 5 comes back unchanged from fractionTicks,
  // and the log form drops it.
  DateTime t = DateTime::fromCivil(2026, 12, 23, 10, 15, 42, 5);
  EXPECT_EQ(t.year(), 2026);
  EXPECT_EQ(t.month(), 12);
  EXPECT_EQ(t.day(), 23);
  EXPECT_EQ(t.hour(), 10);
  EXPECT_EQ(t.minute(), 15);
  EXPECT_EQ(t.second(), 42);
  EXPECT_EQ(t.fractionTicks(), 5);
  EXPECT_EQ(formatLog(t), "2026/12/23 10:15:42");
  SystemTime s;
  ASSERT_TRUE(parseIso8601("2026-12-23T10:15:42Z", s));
  EXPECT_EQ(DateTime::fromSystemTime(s), DateTime::fromCivil(2026, 12, 23, 10, 15, 42));
  // A date before 1970 is a negative count on the system clock and has to survive the way there
  // and back.
  EXPECT_EQ(DateTime::fromSystemTime(DateTime::fromCivil(1969, 7, 20, 20, 17, 0).toSystemTime()),
            DateTime::fromCivil(1969, 7, 20, 20, 17, 0));
  // The start value differs from the expected -240, so the test shows that the offset is really
  // written.
  int offset = 99;
  ASSERT_TRUE(parseIso8601("2026-12-23T10:15:42-04:00", s, &offset));
  EXPECT_EQ(offset, -240);
  EXPECT_FALSE(parseIso8601("9999-12-31T23:59:00Z", s)) << "beyond what the system clock holds";
  EXPECT_FALSE(parseIso8601("1000-01-01T00:00:00Z", s));
}

// Results outside the range stop at the nearest end instead of wrapping or failing, for dates as
// well as for spans.
TEST(DateTime, ArithmeticSaturatesAtTheEnds) {
  const DateTime lo = DateTime::minValue(), hi = DateTime::maxValue();
  EXPECT_EQ(lo - TimeSpan::fromDays(1), lo);
  EXPECT_EQ(hi + TimeSpan::fromDays(1), hi);
  // A plain 64-bit addition would overflow here, so the limit has to be tested before adding, not
  // on the sum.
  EXPECT_EQ(hi + TimeSpan::fromTicks(INT64_MAX), hi);
  EXPECT_EQ(lo + TimeSpan::fromTicks(INT64_MIN), lo);
  EXPECT_EQ((hi - lo).ticks(), DateTime::maxTicks);
  EXPECT_EQ((lo - hi).ticks(), -DateTime::maxTicks);
  EXPECT_EQ(TimeSpan::fromTicks(INT64_MAX) + TimeSpan::fromTicks(1), TimeSpan::fromTicks(INT64_MAX));
  EXPECT_EQ(TimeSpan::fromTicks(INT64_MIN) - TimeSpan::fromTicks(1), TimeSpan::fromTicks(INT64_MIN));
  // INT64_MIN has no positive counterpart: its negation is one more than INT64_MAX, so it
  // saturates there.
  EXPECT_EQ(-TimeSpan::fromTicks(INT64_MIN), TimeSpan::fromTicks(INT64_MAX));
  EXPECT_EQ(TimeSpan::fromSeconds(1e300), TimeSpan::fromTicks(INT64_MAX));
  // NaN compares false with both limits, so a clamp alone would not catch it. The result is the
  // default span.
  EXPECT_EQ(TimeSpan::fromSeconds(std::numeric_limits<double>::quiet_NaN()), TimeSpan());
  // Years just outside 1 to 9999 clamp to an end as well: year 0 gives the minimum and year 10000
  // the maximum.
  EXPECT_EQ(DateTime::fromCivil(0, 1, 1, 0, 0, 0), lo);
  EXPECT_EQ(DateTime::fromCivil(10000, 1, 1, 0, 0, 0), hi);
  // A signed 64-bit count of nanoseconds from 1970 reaches back to 00:12:43.145224192 on this day,
  // and the tick named here is the last one below that.
  EXPECT_EQ(lo.toSystemTime(), DateTime::fromCivil(1677, 9, 21, 0, 12, 43, 1452241).toSystemTime())
      << "clamped to what the system clock holds";
}

TEST(TimeSpan, ComponentsOfASpan) {
  // This is 93784 seconds: 1 day, 2 hours, 3 minutes and 4 seconds. The components are the
  // remainders after the larger units, while totalHours counts the whole span, about 26.05.
  const TimeSpan s = TimeSpan::fromSeconds(((1 * 24 + 2) * 60 + 3) * 60 + 4);
  EXPECT_EQ(s.days(), 1);
  EXPECT_EQ(s.hours(), 2);
  EXPECT_EQ(s.minutes(), 3);
  EXPECT_EQ(s.seconds(), 4);
  EXPECT_DOUBLE_EQ(s.totalHours(), 26 + 3 / 60.0 + 4 / 3600.0);
  // The parts of a negative span are cut toward zero and carry its sign. Rounding down would make
  // it -2 days and 21 hours.
  EXPECT_EQ((-s).hours(), -2);
}

TEST(Event, ListenersRemovedDuringARaiseAreSkipped) {
  Event<int> e;
  std::vector<int> seen;
  // Declared before the first listener because that one captures it by reference. It is filled in
  // below, before the raise reads it.
  Event<int>::Token second = 0;
  e.add([&](int v) {
    seen.push_back(v);
    e.remove(second);
  });
  second = e.add([&](int v) { seen.push_back(v * 10); });
  e.add([&](int v) { seen.push_back(v * 100); });
  e.raise(1);
  // The first listener removes the second before its turn, so 10 is missing. The third still gets
  // its call although the list changed under the raise.
  EXPECT_EQ(seen, (std::vector<int>{1, 100}));
  EXPECT_EQ(e.size(), 2u);
}

}  // namespace
}  // namespace tb
