/*
 * Measures the current day number once, keeps it for the run, and pairs it with the stored
 * first-start day. SetCurrentDay does the work and awake triggers it; the getters call it only
 * when the current day or the stored key is absent.
 */
#include "storage/day_tool.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/io/preferences.h"
#include "storage/date_time_util.h"

namespace cb {
namespace {

constexpr const char* kFirstAppStartDayKey = "firstAppStartDay";
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Ticks of 31 March 2016 00:00 on a wall clock (days from 0001-01-01 times a day).
int64_t dayZeroTicks() {
  using namespace std::chrono;
  // This comes to 736,053 days.
  const auto days = sys_days(year{2016} / March / 31) - sys_days(year{1} / January / 1);
  return days.count() * kTicksPerDay;
}

}  // namespace

float DayTool::dayNumber(SystemTime moment, bool inSeconds) {
  // Subtracting as integers first keeps the ticks exact; only the small difference is divided.
  // Thirty-six hours after day zero gives 1.5, or 129,600 in seconds.
  const int64_t ticks = DateTimeUtil::localTicks(moment) - dayZeroTicks();
  const double unit =
      inSeconds ? static_cast<double>(kTicksPerSecond) : static_cast<double>(kTicksPerDay);
  return static_cast<float>(static_cast<double>(ticks) / unit);
}

float DayTool::FirstAppStartDay() {
  // When the key exists the member is returned as it stands, so SetCurrentDay must have loaded it
  // before.
  if (!preferences().hasKey(kFirstAppStartDayKey)) SetCurrentDay();
  return firstAppStartDay;
}

void DayTool::setFirstAppStartDay(float day) {
  firstAppStartDay = day;
  preferences().setFloat(kFirstAppStartDayKey, day);
}

float DayTool::CurrentDay() {
  if (!currentDaySet) SetCurrentDay();
  return currentDay;
}

float DayTool::NumberOfDaysSinceFirstStart() {
  return CurrentDay() - FirstAppStartDay();
}

void DayTool::SetCurrentDay() {
  if (currentDaySet) return;
  currentDaySet = true;
  currentDay = dayNumber(systemNow(), testWithSecondsInsteadOfDays);
  Preferences& prefs = preferences();
  if (prefs.hasKey(kFirstAppStartDayKey)) {
    firstAppStartDay = prefs.getFloat(kFirstAppStartDayKey);
  } else {
    // On the first start both days are the same value, so NumberOfDaysSinceFirstStart gives 0.
    setFirstAppStartDay(currentDay);
  }
  log("DayTool: first start day " + std::to_string(firstAppStartDay) + ", current day " +
      std::to_string(currentDay));
}

}  // namespace cb
