/*
 * Turns moments into fixed-format local texts and 100 ns tick counts, and packs those counts into
 * a 64-bit date value and back. The top two bits of that value hold the kind, the lower 62 the
 * ticks. ToBinaryLocal puts the local flag on UTC ticks; FromBinary branches on the kind and
 * checks the range before fromUtcTicks multiplies. FromBinaryText parses strictly, then hands the
 * number to FromBinary.
 */
#include "storage/date_time_util.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace cb {
namespace {

using namespace std::chrono;

constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The last tick of 9999-12-31.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr uint64_t kKindMask = 0xC000'0000'0000'0000ULL;
constexpr uint64_t kKindUtc = 0x4000'0000'0000'0000ULL;
constexpr uint64_t kKindLocal = 0x8000'0000'0000'0000ULL;
constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFULL;
// Ticks of a local kind wrap below zero into the top of the tick range.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000LL;
constexpr int64_t kTicksPerDay = 864'000'000'000LL;

// Starts at Sunday, so the weekday number used as index must count Sunday as 0.
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// The range system_clock holds, in ticks.
bool representable(int64_t utc) {
  // With a nanosecond clock this spans about 292 years to either side of 1970; further out, the
  // multiplication by 100 in fromUtcTicks would overflow.
  const int64_t span = duration_cast<nanoseconds>(system_clock::duration::max()).count() / 100;
  return utc - kUnixEpochTicks < span && kUnixEpochTicks - utc < span;
}

SystemTime fromUtcTicks(int64_t utc) {
  return SystemTime(
      duration_cast<system_clock::duration>(nanoseconds((utc - kUnixEpochTicks) * 100)));
}

}  // namespace

std::string DateTimeUtil::DateTimeString(SystemTime moment) {
  const LocalDateTime t = toLocalDateTime(moment);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

std::string DateTimeUtil::HourString(SystemTime moment) {
  return twoDigits(toLocalDateTime(moment).hour);
}

std::string DateTimeUtil::WeekdayString(SystemTime moment) {
  return kWeekdays[static_cast<size_t>(toLocalDateTime(moment).weekday) % kWeekdays.size()];
}

int64_t DateTimeUtil::utcTicks(SystemTime moment) {
  const int64_t ns = duration_cast<nanoseconds>(moment.time_since_epoch()).count();
  // Floor division, so moments before 1970 round towards the past like later ones.
  int64_t ticks = ns / 100;
  // Integer division truncates towards zero: -150 ns gives -1 with remainder -50, and this step
  // makes it -2.
  if (ns % 100 < 0) --ticks;
  return ticks + kUnixEpochTicks;
}

int64_t DateTimeUtil::localTicks(SystemTime moment) {
  // At UTC+2, for example, the offset of 7200 s adds 72,000,000,000 ticks.
  return utcTicks(moment) +
         static_cast<int64_t>(toLocalDateTime(moment).utcOffsetSeconds) * kTicksPerSecond;
}

int64_t DateTimeUtil::ToBinaryLocal(SystemTime moment) {
  int64_t stored = utcTicks(moment);
  // A negative count would spill into the kind bits. Adding the ceiling keeps it within 62 bits:
  // -1 becomes 0x3FFFFFFFFFFFFFFF, which FromBinary turns back into -1.
  if (stored < 0) stored += kTicksCeiling;
  return static_cast<int64_t>(static_cast<uint64_t>(stored) | kKindLocal);
}

std::optional<SystemTime> DateTimeUtil::FromBinary(int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  const uint64_t kind = bits & kKindMask;
  // Testing the single top bit matches both local kinds. This branch has to precede the kMaxTicks
  // check, which would refuse wrapped negative counts.
  if (kind & kKindLocal) {
    // Both local flags (plain and ambiguous-daylight) carry UTC ticks.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    if (!representable(ticks)) return std::nullopt;
    return fromUtcTicks(ticks);
  }
  if (ticks > kMaxTicks) return std::nullopt;
  if (kind == kKindUtc) {
    if (!representable(ticks)) return std::nullopt;
    return fromUtcTicks(ticks);
  }
  // Unspecified: a wall-clock reading in the local zone.
  const int64_t days = ticks / kTicksPerDay;
  const int64_t rest = ticks % kTicksPerDay;
  const year_month_day date{sys_days(std::chrono::year{1} / January / 1) + std::chrono::days(days)};
  // A rest of 45,296 whole seconds splits into 12:34:56; the ticks below one second are passed on
  // separately.
  const int64_t secs = rest / kTicksPerSecond;
  return fromLocalDateTime(static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                           static_cast<int>(unsigned(date.day())), static_cast<int>(secs / 3600),
                           static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                           rest % kTicksPerSecond);
}

std::optional<SystemTime> DateTimeUtil::FromBinaryText(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number that fits 64 bits, so "12 " or "12x" is refused. A minus
  // sign is normal, because the local flag is the sign bit.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return FromBinary(value);
}

}  // namespace cb
