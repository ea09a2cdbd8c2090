// The two date parsers and the clock answer reader never crash: seeded
// mutations of good texts (characters replaced, inserted, dropped, cut, runs
// of digits) go through them. A text that parses gives a date-time whose
// round-trip text parses back to the same value.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "game/ads/WorldClock.h"

namespace tb {
namespace {

constexpr std::string_view clockFormat = "yyyy-MM-dd'T'HH:mmzzz";

// Makes one to four edits, as the upper bound of range is excluded. The text may become empty on
// the way, so replacing and dropping check for that, while inserting at 0 still works.
std::string mutate(std::string s, Random& r) {
  static const char alphabet[] = "0123456789-+:.TZz'\"{}[],\\ \x7f\x80\xff\0";
  for (int n = r.range(1, 5); n > 0; --n) {
    const int at = s.empty() ? 0 : r.range(0, static_cast<int>(s.size()));
    // sizeof also counts the literal's closing zero, so a zero byte is picked twice as often as
    // any other character.
    const char c = alphabet[r.range(0, static_cast<int>(sizeof alphabet))];
    switch (r.range(0, 6)) {
      case 0:
        if (!s.empty()) s[static_cast<std::size_t>(at)] = c;
        break;
      case 1:
        s.insert(s.begin() + at, c);
        break;
      case 2:
        if (!s.empty()) s.erase(s.begin() + at);
        break;
      case 3:
        s.resize(static_cast<std::size_t>(at));
        break;
      case 4:
        // Up to 29 nines, more than a 64-bit integer can hold, to reach the overflow handling of
        // number readers.
        s.insert(static_cast<std::size_t>(at), std::string(static_cast<std::size_t>(r.range(1, 30)), '9'));
        break;
      default:
        // Repeats the tail: "abcd" with position 2 becomes "abcdcd".
        s += s.substr(static_cast<std::size_t>(at));
        break;
    }
  }
  return s;
}

// A text that does not parse is a valid outcome and ends the check. The range is tested before the
// value is formatted again.
void checkRoundTrip(const std::string& text, std::string_view format) {
  DateTime t, back;
  if (!parseExact(text, format, t)) return;
  ASSERT_GE(t.ticks(), DateTime::minTicks) << text;
  ASSERT_LE(t.ticks(), DateTime::maxTicks) << text;
  ASSERT_TRUE(parseExact(formatRoundTrip(t), roundTripFormat, back)) << text;
  EXPECT_EQ(back, t) << text;
}

TEST(Fuzz, DateParsersTakeMutatedTextsWithoutFault) {
  const char* seeds[] = {"2026-12-23T10:15:00.0000000Z", "9999-12-31T23:59:59.9999999+14:00",
                         "0001-01-01T00:00:00.0000000-14:00", "2026-12-23T10:15-04:00", "2024-02-29T23:59+00:00"};
  // Besides the two real formats there are odd ones, such as a lone quote, nine fraction digits
  // and repeated zone fields, so the format reader is exercised too.
  const std::string_view formats[] = {roundTripFormat, clockFormat, "yyyy'-'MM", "'", "fffffffff", "K K zzz"};
  Random r(20261223);
  int parsed = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string text = mutate(seeds[r.range(0, 5)], r);
    for (std::string_view f : formats) {
      DateTime t;
      parsed += parseExact(text, f, t);
      checkRoundTrip(text, f);
    }
    SystemTime s;
    // The result is ignored on purpose: any answer will do as long as the call returns.
    parseIso8601(text, s);
  }
  // Without this the loop could pass with every text refused and no round trip ever checked.
  EXPECT_GT(parsed, 0) << "some mutations stay valid";
}

TEST(Fuzz, ClockAnswerReaderTakesMutatedAnswersWithoutFault) {
  const std::string good =
      R"({"currentDateTime":"2026-12-23T10:15-04:00","utcOffset":"-04:00:00","dayOfTheWeek":"Wednesday",)"
      R"("timeZoneName":"Eastern Standard Time","currentFileTime":134108793000000000,"ordinalDate":"2026-357",)"
      R"("serviceResponse":null})";
  Random r(357);
  int read = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string text = mutate(good, r);
    WorldClock clock;
    std::string error;
    const bool ok = readWorldClock(text, clock, error);
    read += ok;
    // Success and an error message must exclude each other, in both directions.
    EXPECT_EQ(ok, error.empty()) << text;
    if (ok) checkRoundTrip(clock.currentDateTime, clockFormat);
  }
  EXPECT_GT(read, 0);
}

}  // namespace
}  // namespace tb
