#include "storage/date_time_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/local_time.h"

namespace cb {
namespace {

using namespace std::chrono;

// The zones of the fixture as POSIX rules, so the tests need no time-zone database. The rules
// match those zones for the years the fixture covers (2016 to 2040).
const std::map<std::string, std::string> kPosixZones = {
    {"Europe/Amsterdam", "CET-1CEST,M3.5.0,M10.5.0/3"},
    {"America/New_York", "EST5EDT,M3.2.0,M11.1.0"},
    {"Asia/Tokyo", "JST-9"},
    {"Asia/Kolkata", "IST-5:30"},
    {"America/St_Johns", "NST3:30NDT,M3.2.0,M11.1.0"},
    {"UTC", "UTC0"},
};

constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

SystemTime fromUtcTicks(int64_t ticks) {
  return SystemTime(
      duration_cast<system_clock::duration>(nanoseconds((ticks - kUnixEpochTicks) * 100)));
}

std::string wallText(SystemTime t) {
  const LocalDateTime l = toLocalDateTime(t);
  char frac[16];
  std::snprintf(frac, sizeof frac, ".%07lld", static_cast<long long>(l.subsecondTicks));
  return DateTimeUtil::DateTimeString(t) + frac;
}

struct MonoRow {
  std::string zone;
  int64_t utcTicks;
  std::string local;
  int64_t toBinary;
  std::string backKind;
  std::string backLocal;
  int64_t backUtcTicks;
  int64_t utcKindBinary;
  int64_t unspecifiedBinary;
};

std::vector<MonoRow> readFixture() {
  std::ifstream in(std::string(CB_FIXTURE_DIR) + "/datetime/to_binary.tsv");
  std::vector<MonoRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t'))
      f.push_back(cell);
    if (f.size() != 9) continue;
    rows.push_back({f[0], std::stoll(f[1]), f[2], std::stoll(f[3]), f[4], f[5], std::stoll(f[6]),
                    std::stoll(f[7]), std::stoll(f[8])});
  }
  return rows;
}

class DateTimeUtilTest : public ::testing::Test {
 protected:
  void TearDown() override { setTimeZone(""); }
};

// The values .NET (Mono) wrote for local times in six zones, including both sides of
// daylight-saving changes and the hour that the autumn change repeats.
TEST_F(DateTimeUtilTest, MatchesDotNetToBinaryForLocalTimes) {
  const std::vector<MonoRow> rows = readFixture();
  ASSERT_EQ(rows.size(), 66u);
  for (const MonoRow& r : rows) {
    SCOPED_TRACE(r.zone + " " + r.local);
    ASSERT_TRUE(kPosixZones.count(r.zone));
    setTimeZone(kPosixZones.at(r.zone));
    const SystemTime moment = fromUtcTicks(r.utcTicks);

    EXPECT_EQ(wallText(moment), r.local);
    EXPECT_EQ(DateTimeUtil::ToBinaryLocal(moment), r.toBinary);
    // FromBinary reads the same moment back, shown on the same wall clock.
    const auto back = DateTimeUtil::FromBinary(r.toBinary);
    ASSERT_TRUE(back);
    EXPECT_EQ(DateTimeUtil::utcTicks(*back), r.backUtcTicks);
    EXPECT_EQ(wallText(*back), r.backLocal);
    // The UTC kind names the same moment; the unspecified kind is a reading of the wall clock.
    const auto fromUtcKind = DateTimeUtil::FromBinary(r.utcKindBinary);
    ASSERT_TRUE(fromUtcKind);
    EXPECT_EQ(DateTimeUtil::utcTicks(*fromUtcKind), r.utcTicks);
    const auto fromWall = DateTimeUtil::FromBinary(r.unspecifiedBinary);
    ASSERT_TRUE(fromWall);
    EXPECT_EQ(wallText(*fromWall), r.local);
  }
}

TEST_F(DateTimeUtilTest, TextsUseTheLocalWallClock) {
  setTimeZone(kPosixZones.at("Europe/Amsterdam"));
  struct Case {
    SystemTime utc;
    const char* dateTime;
    const char* hour;
    const char* weekday;
  };
  const Case cases[] = {
      {sys_days(2018y / 9 / 2) + 10h, "2018-09-02 12:00:00", "12", "Sunday"},
      // The UTC date is a day earlier; the local one counts.
      {sys_days(2018y / 12 / 31) + 23h + 5min + 9s, "2019-01-01 00:05:09", "00", "Tuesday"},
      {sys_days(2016y / 2 / 29) + 5h + 59min, "2016-02-29 06:59:00", "06", "Monday"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeUtil::DateTimeString(c.utc), c.dateTime);
    EXPECT_EQ(DateTimeUtil::HourString(c.utc), c.hour);
    EXPECT_EQ(DateTimeUtil::WeekdayString(c.utc), c.weekday);
  }
}

TEST_F(DateTimeUtilTest, RefusesTextsAndValuesThatAreNoDate) {
  for (const char* text :
       {"", "abc", "12x", " -8586657244854775808", "+5", "99999999999999999999", "1.5"}) {
    EXPECT_FALSE(DateTimeUtil::FromBinaryText(text)) << text;
  }
  // Ticks past 9999-12-31, and local ticks past what the clock holds.
  EXPECT_FALSE(DateTimeUtil::FromBinary(3'155'378'976'000'000'000));
  EXPECT_FALSE(DateTimeUtil::FromBinary(static_cast<int64_t>(0xBFFF'FFFF'FFFF'FFFFULL)));
  EXPECT_TRUE(DateTimeUtil::FromBinaryText("-8586657244854775808"));
}

}  // namespace
}  // namespace cb
