// The wall clock and the local time zone. Tests set a fixed "now" and a time zone so that
// day counts and stored dates are reproducible.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace cb {

using SystemTime = std::chrono::system_clock::time_point;

// The current moment: the system clock, or the moment set with setFakeNow.
SystemTime systemNow();
// Freezes systemNow() at `moment`; nothing goes back to the real clock.
void setFakeNow(std::optional<SystemTime> moment);

// A moment as the local wall clock shows it.
struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int64_t subsecondTicks = 0;  // 100 ns units, 0..9'999'999
  int weekday = 4;             // 0 = Sunday
  int utcOffsetSeconds = 0;    // local minus UTC at that moment
};

LocalDateTime toLocalDateTime(SystemTime moment);
// The moment at which the local wall clock shows this date and time; for a wall time that a
// clock change repeats or skips, a moment next to that change. Nothing for an invalid date.
std::optional<SystemTime> fromLocalDateTime(int year, int month, int day, int hour, int minute,
                                            int second, int64_t subsecondTicks = 0);

// Sets the process's local time zone: a zone name ("Europe/Amsterdam") or a POSIX rule
// ("CET-1CEST,M3.5.0,M10.5.0/3"); "" goes back to the machine's own zone.
void setTimeZone(std::string_view zone);

}  // namespace cb
