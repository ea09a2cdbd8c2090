/*
 * Damages store files in several ways and checks that opening a store on them keeps the old bytes
 * under a numbered name and starts afresh. Each table row turns the bytes of a good store into
 * damaged ones, which are written where the store expects its file. The store is then opened,
 * changed, shut down and opened again, to show that the replacement lasts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/base/Log.h"
#include "engine/core/WorldInternals.h"
#include "engine/store/PrefsFile.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/TestWorld.h"

namespace tb::test {
namespace {

// A real store file of several pages, with every page in the main file (no
// WAL), for the damage to land on.
std::string goodStoreBytes(const TempDir& dir) {
  const std::string made = dir.file("made");
  {
    StoreWorld w(made);
    // The values alone come to 300 times 40, or 12000 bytes; with keys and row overhead they
    // spread over several pages.
    for (int i = 0; i < 300; ++i) w.store().setText("key" + std::to_string(i), std::string(40, 'a' + i % 26));
    internals(w.world()).shutdown();  // the last connection's close checkpoints the WAL in
  }
  return readBytes(made + "/" + PrefsFile::fileName);
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> make;
  friend void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
};

class DamagedFile : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }
};

// The file is moved aside byte for byte (never deleted), the error names it,
// the game starts with an empty store that works and lasts.
TEST_P(DamagedFile, IsSetAsideAndTheGameStartsEmpty) {
  TempDir dir;
  const std::string good = goodStoreBytes(dir);
  // The rows below cut after two pages of 4096 bytes or overwrite the third, so a smaller file
  // would leave them little or nothing to damage.
  ASSERT_GT(good.size(), 4u * 4096);
  const std::string bytes = GetParam().make(good);
  const std::string db = dir.file(PrefsFile::fileName);
  writeBytes(db, bytes);
  {
    StoreWorld w(dir.path());
    EXPECT_EQ(w.store().size(), 0u);
    EXPECT_EQ(logCount("store: " + db + " is not a readable store", LogLevel::Error), 1);
    EXPECT_EQ(logCount("moved it aside to " + db + ".corrupt-1", LogLevel::Error), 1);
    w.store().setInt("Coins", 5);
    internals(w.world()).shutdown();
  }
  // Compared with == inside EXPECT_TRUE so that a failure prints this message, not pages of binary
  // data.
  EXPECT_TRUE(readBytes(db + ".corrupt-1") == bytes) << "the file set aside is not the file as it was";
  // Drops the errors expected from the first opening, so that the count below covers the second
  // one alone.
  Log::clear();
  StoreWorld again(dir.path());
  EXPECT_EQ(again.store().getInt("Coins"), 5);
  EXPECT_EQ(logCount("store:", LogLevel::Error), 0);
}

// Works on its own copy and stops at the end of the text; at 8192 with n 4096 it fills bytes 8192
// to 12287, the third page.
std::string overwrite(std::string s, std::size_t at, std::size_t n, char c) {
  for (std::size_t i = at; i < at + n && i < s.size(); ++i) s[i] = c;
  return s;
}

// An SQLite file begins with a 100-byte header whose first 16 bytes identify the format, hence the
// cut at 100 and the 16 overwritten bytes. Adding 123 to half the size keeps that cut off a page
// boundary.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedFile,
    ::testing::Values(
        Damage{"zero_length", [](const std::string&) { return std::string(); }},
        Damage{"not_a_database",
               [](const std::string&) { return std::string("{\"Coins\": 12}\nthis was never a database\n"); }},
        Damage{"header_only", [](const std::string& g) { return g.substr(0, 100); }},
        Damage{"truncated_mid_page", [](const std::string& g) { return g.substr(0, g.size() / 2 + 123); }},
        Damage{"truncated_at_a_page", [](const std::string& g) { return g.substr(0, 2 * 4096); }},
        Damage{"scrambled_header", [](const std::string& g) { return overwrite(g, 0, 16, 'x'); }},
        Damage{"scrambled_page", [](const std::string& g) { return overwrite(g, 2 * 4096, 4096, '\xff'); }},
        Damage{"another_programs_table",
               [](const std::string&) {
                 TempDir other;
                 {
                   // A sound database whose prefs table has other columns must be set aside too;
                   // the inner scope closes it before its bytes are read.
                   RawDb raw(other.file("x.db"));
                   raw.exec("CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('a', 1.5)");
                 }
                 return readBytes(other.file("x.db"));
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DamagedFileAside, ASecondDamagedFileDoesNotReplaceTheFirstAside) {
  Log::setEcho(false);
  TempDir dir;
  const std::string db = dir.file(PrefsFile::fileName);
  writeBytes(db, "first");
  { StoreWorld w(dir.path()); }
  // Overwrites the fresh store that the first opening left in place, so the second opening finds
  // damage again while the name ending in 1 is taken.
  writeBytes(db, "second");
  { StoreWorld w(dir.path()); }
  EXPECT_EQ(readBytes(db + ".corrupt-1"), "first");
  EXPECT_EQ(readBytes(db + ".corrupt-2"), "second");
}

}  // namespace
}  // namespace tb::test
