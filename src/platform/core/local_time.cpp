#include "platform/core/local_time.h"

#include <stdlib.h>
#include <time.h>

#include <mutex>
#include <string>

namespace cb {
namespace {

using namespace std::chrono;

std::mutex& zoneLock() {
  static std::mutex lock;
  return lock;
}

std::mutex fakeLock;
std::optional<SystemTime> fakeNow;

// The value TZ had before the first setTimeZone, so "" can restore it.
struct SavedZone {
  bool saved = false;
  // False when TZ was not set at all; restoring then means removing it.
  bool had = false;
  std::string value;
};
SavedZone savedZone;

// A tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace

SystemTime systemNow() {
  std::lock_guard guard(fakeLock);
  if (fakeNow) return *fakeNow;
  return system_clock::now();
}

void setFakeNow(std::optional<SystemTime> moment) {
  std::lock_guard guard(fakeLock);
  fakeNow = moment;
}

LocalDateTime toLocalDateTime(SystemTime moment) {
  const auto sinceEpoch = duration_cast<nanoseconds>(moment.time_since_epoch());
  // Rounding down keeps the fraction non-negative before 1970: -0.25 s becomes -1 whole second and
  // 7,500,000 ticks.
  const auto whole = floor<seconds>(sinceEpoch);
  const time_t t = static_cast<time_t>(whole.count());
  tm local{};
  {
    std::lock_guard guard(zoneLock());
    if (localtime_r(&t, &local) == nullptr) {
      // Outside what the C library handles: show UTC rather than garbage.
      gmtime_r(&t, &local);
      local.tm_gmtoff = 0;
    }
  }
  LocalDateTime out;
  out.year = local.tm_year + 1900;
  out.month = local.tm_mon + 1;
  out.day = local.tm_mday;
  out.hour = local.tm_hour;
  out.minute = local.tm_min;
  out.second = local.tm_sec;
  out.subsecondTicks = (sinceEpoch - whole).count() / 100;
  out.weekday = local.tm_wday;
  out.utcOffsetSeconds = static_cast<int>(local.tm_gmtoff);
  return out;
}

std::optional<SystemTime> fromLocalDateTime(int year, int month, int day, int hour, int minute,
                                            int second, int64_t subsecondTicks) {
  if (subsecondTicks < 0 || subsecondTicks >= kTicksPerSecond) return std::nullopt;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59) {
    return std::nullopt;
  }
  // The wall time read as if it were UTC, then moved by the zone's offset; a second pass
  // takes the offset in force at the moment found, which settles times near a clock change.
  const int64_t wallSeconds = duration_cast<seconds>(sys_days(date).time_since_epoch()).count() +
                              static_cast<int64_t>(hour) * 3600 +
                              static_cast<int64_t>(minute) * 60 + second;
  auto offsetAt = [](int64_t t) {
    return static_cast<int64_t>(toLocalDateTime(SystemTime(seconds(t))).utcOffsetSeconds);
  };
  const int64_t first = wallSeconds - offsetAt(wallSeconds);
  const int64_t moment = wallSeconds - offsetAt(first);
  const auto limit = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
  if (moment > limit || moment < -limit) return std::nullopt;
  return SystemTime(duration_cast<system_clock::duration>(seconds(moment)) +
                    duration_cast<system_clock::duration>(nanoseconds(subsecondTicks * 100)));
}

void setTimeZone(std::string_view zone) {
  std::lock_guard guard(zoneLock());
  // Only the first call saves TZ; a later one would save a zone set here.
  if (!savedZone.saved) {
    savedZone.saved = true;
    if (const char* cur = getenv("TZ")) {
      savedZone.had = true;
      savedZone.value = cur;
    }
  }
  if (!zone.empty()) {
    setenv("TZ", std::string(zone).c_str(), 1);
  } else if (savedZone.had) {
    setenv("TZ", savedZone.value.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // localtime_r need not notice a changed TZ by itself, so the zone is reloaded here, still under
  // the lock.
  tzset();
}

}  // namespace cb
