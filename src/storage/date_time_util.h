// Date texts for stored values and usage events, and the 64-bit date value that .NET's
// DateTime.ToBinary writes, so stored dates stay readable by either side.
//
// The texts use the invariant culture (Gregorian calendar, English weekday names) whatever
// the device language: stored values must parse back the same everywhere, and usage events
// should group across languages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/local_time.h"

namespace cb {

class DateTimeUtil {
 public:
  // "yyyy-MM-dd HH:mm:ss" in local time: the stored form of install dates.
  static std::string DateTimeString(SystemTime moment);
  // "HH": the local hour, two digits, 24-hour clock.
  static std::string HourString(SystemTime moment);
  // "dddd": the full name of the local weekday.
  static std::string WeekdayString(SystemTime moment);

  // 100 ns ticks since 0001-01-01 00:00 UTC (.NET's tick count of the UTC time).
  static int64_t utcTicks(SystemTime moment);
  // Ticks of the local wall-clock reading of the moment.
  static int64_t localTicks(SystemTime moment);

  // DateTime.ToBinary of the moment as a local time: its UTC ticks with the local-kind flag, so
  // DateTime.FromBinary reads the same moment back in any time zone.
  static int64_t ToBinaryLocal(SystemTime moment);
  // DateTime.FromBinary: local and UTC kinds name a moment; an unspecified kind is taken as a
  // local wall-clock reading. Nothing for ticks out of range.
  static std::optional<SystemTime> FromBinary(int64_t value);
  // The decimal text of a stored date value; nothing when it is not one.
  static std::optional<SystemTime> FromBinaryText(std::string_view text);
};

}  // namespace cb
