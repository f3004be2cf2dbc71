/*
 * Checks how DayTool turns a moment into a day number on the local wall clock, and how it
 * remembers the day of the first start. The fixture pins the zone and the clock, and startRun
 * plays one launch of the app by building a new World at a given moment. A first start day stored
 * in preferences by one run is found by the next, so some tests call startRun twice to play a
 * later launch.
 */
#include "storage/day_tool.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "temp_dir.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/core/local_time.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"

namespace cb {
namespace {

using namespace std::chrono;

// POSIX counts offsets west of Greenwich as positive, so CET-1 is one hour ahead of UTC; summer
// time runs from the last Sunday of March to the last Sunday of October.
constexpr const char* kAmsterdam = "CET-1CEST,M3.5.0,M10.5.0/3";

class DayToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("cb-daytool");
    setDataDirectory(dir_);
    setTimeZone(kAmsterdam);
  }
  void TearDown() override {
    world_.reset();
    setFakeNow(std::nullopt);
    setTimeZone("");
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }
  // A new run of the app at this moment (UTC).
  DayTool* startRun(SystemTime utc, bool inSeconds = false) {
    // The clock is set before the world is built, because the tool takes its current day once per
    // run. The old world is dropped here, so a DayTool pointer from an earlier run must not be
    // used afterwards.
    setFakeNow(utc);
    world_.reset();
    world_ = std::make_unique<World>();
    if (!inSeconds) return DayTool::Instance();
    return world_->createNode("DayTool")->addComponent<DayTool>(true);
  }

  std::string dir_;
  std::unique_ptr<World> world_;
};

TEST_F(DayToolTest, DayNumbersCountLocalCalendarDaysFrom31March2016) {
  struct Case {
    SystemTime utc;
    float day;
  };
  const Case cases[] = {
      {sys_days(2016y / 3 / 30) + 22h, 0.0f},   // 31 March 2016 00:00 local
      {sys_days(2018y / 9 / 2) + 10h, 885.5f},  // 2 September 2018 12:00 local
      {sys_days(2016y / 3 / 30) + 10h, -0.5f},  // before day zero
      // 28 October 2018 12:00, a day whose wall clock has 25 hours, is still 1 day after the
      // day before at 12:00.
      {sys_days(2018y / 10 / 28) + 11h, 941.5f},
      {sys_days(2018y / 10 / 27) + 10h, 940.5f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(DayTool::dayNumber(c.utc), c.day);
  EXPECT_FLOAT_EQ(DayTool::dayNumber(sys_days(2016y / 3 / 30) + 22h + 90s, true), 90.0f);
}

TEST_F(DayToolTest, FirstStartStoresTheDayAndLaterRunsCountFromIt) {
  DayTool* first = startRun(sys_days(2018y / 9 / 2) + 10h);
  EXPECT_FLOAT_EQ(first->FirstAppStartDay(), 885.5f);
  EXPECT_FLOAT_EQ(first->NumberOfDaysSinceFirstStart(), 0.0f);
  EXPECT_FLOAT_EQ(preferences().getFloat("firstAppStartDay"), 885.5f);

  DayTool* later = startRun(sys_days(2018y / 9 / 12) + 4h);  // 12 September 06:00 local
  EXPECT_FLOAT_EQ(later->FirstAppStartDay(), 885.5f);
  // 12 September 06:00 is day 895.25, and 895.25 - 885.5 gives 9.75.
  EXPECT_FLOAT_EQ(later->NumberOfDaysSinceFirstStart(), 9.75f);
  // The current day is taken once per run.
  setFakeNow(sys_days(2018y / 9 / 20) + 4h);
  later->SetCurrentDay();
  EXPECT_FLOAT_EQ(later->CurrentDay(), 895.25f);
}

TEST_F(DayToolTest, ALostKeyIsStoredAgainOnRead) {
  DayTool* tool = startRun(sys_days(2018y / 9 / 2) + 10h);
  preferences().deleteKey("firstAppStartDay");
  EXPECT_FLOAT_EQ(tool->FirstAppStartDay(), 885.5f);
  tool->setFirstAppStartDay(800.0f);
  EXPECT_FLOAT_EQ(preferences().getFloat("firstAppStartDay"), 800.0f);
}

TEST_F(DayToolTest, SecondsInsteadOfDaysForTesting) {
  DayTool* first = startRun(sys_days(2018y / 9 / 2) + 10h, true);
  const float start = first->CurrentDay();
  DayTool* later = startRun(sys_days(2018y / 9 / 2) + 10h + 2min, true);
  EXPECT_FLOAT_EQ(later->FirstAppStartDay(), start);
  // About 76.5 million seconds have passed since day zero, between 2^26 and 2^27, where
  // neighbouring floats lie 8 apart.
  EXPECT_NEAR(later->NumberOfDaysSinceFirstStart(), 120.0f, 8.0f);  // float steps of 8 s here
}

}  // namespace
}  // namespace cb
