// Day numbers: days, with fraction, from 31 March 2016 00:00 local time. The first start's day
// number is stored; the current day is read once per run, at start, and stays fixed.
#pragma once

#include "platform/core/local_time.h"
#include "platform/core/singleton.h"

namespace cb {

class DayTool : public Singleton<DayTool> {
 public:
  // With testWithSecondsInsteadOfDays every "day" is a second, to try schedules quickly.
  explicit DayTool(bool inSeconds = false) : testWithSecondsInsteadOfDays(inSeconds) {}

  bool testWithSecondsInsteadOfDays = false;
  float firstAppStartDay = 0;
  float currentDay = 0;
  bool currentDaySet = false;

  void awake() override { SetCurrentDay(); }

  float FirstAppStartDay();
  void setFirstAppStartDay(float day);
  float CurrentDay();
  float NumberOfDaysSinceFirstStart();
  // Once per run: fixes the current day and reads (or, on the first start, stores) the
  // first-start day.
  void SetCurrentDay();

  // The day number of a moment (seconds instead of days when asked). Counted on the local wall
  // clock, so a day is a calendar day also across a daylight-saving change.
  static float dayNumber(SystemTime moment, bool inSeconds = false);
};

}  // namespace cb
