/*
 * Checks the start counters, install facts and version codes that the app keeps between runs. Each
 * simulated run sets a fake clock and builds a new world with the settings component, while the
 * preferences live on in a temporary directory, so successive runs add to the same stored values.
 * The clock, time zone, version override and cached version code are shared by the whole process,
 * so the fixture sets what it needs before a test and undoes it afterwards.
 */
#include "storage/app_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "temp_dir.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>

#include "platform/core/app_version.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "storage/date_time_util.h"
#include "storage/day_tool.h"

namespace cb {
namespace {

using namespace std::chrono;

class AppSettingsTest : public ::testing::Test {
 protected:
  // The directory comes first, so preferences are read and written there. The zone is one hour
  // ahead of UTC, two in summer time, which the expected local times rely on. A versionCode of -1
  // means not computed yet.
  void SetUp() override {
    dir_ = makeTempDir("cb-appsettings");
    setDataDirectory(dir_);
    setTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    AppSettings::versionCode = -1;
  }
  // The world goes first, while its data directory and clock are still in place; the directory is
  // deleted once nothing points to it.
  void TearDown() override {
    world_.reset();
    overrideAppVersion("");
    AppSettings::versionCode = -1;
    setFakeNow(std::nullopt);
    setTimeZone("");
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }
  // A new run of the app at this moment (UTC): the counters' object is created.
  void startRun(SystemTime utc) {
    setFakeNow(utc);
    // Destroys the old world before the new one is built; the assignment alone would construct the
    // new one first and let two runs overlap.
    world_.reset();
    world_ = std::make_unique<World>();
    world_->createNode("AppSettings")->addComponent<AppSettings>();
  }

  std::string dir_;
  std::unique_ptr<World> world_;
};

TEST_F(AppSettingsTest, FirstStartRecordsTheInstall) {
  LogCapture logs;
  const SystemTime now = sys_days(2018y / 9 / 2) + 10h;
  startRun(now);
  EXPECT_EQ(AppSettings::SessionNumber(), 1);
  EXPECT_EQ(AppSettings::BuildVersionFirstInstall(), 11);
  // September is summer time in the fixture's zone, so 10:00 UTC is recorded as 12:00 local.
  EXPECT_EQ(AppSettings::AppInstallDate(), "2018-09-02 12:00:00");
  // The moment is kept as decimal text, and the next check reads the same UTC moment back from it.
  EXPECT_EQ(preferences().getString("TimeFirstStartUp"), "-8586657244854775808");
  EXPECT_EQ(AppSettings::TimeFirstStartUpDateFormat(), now);
  // The half is local noon; counted in UTC, 10:00 would give a fraction of about 0.417.
  EXPECT_FLOAT_EQ(preferences().getFloat("firstAppStartDay"), 885.5f);
  EXPECT_FLOAT_EQ(DayTool::Instance()->NumberOfDaysSinceFirstStart(), 0.0f);
  EXPECT_TRUE(logs.has("IsRunningAsBeta? False"));
}

TEST_F(AppSettingsTest, LaterStartsCountAndKeepTheFirstFacts) {
  startRun(sys_days(2018y / 9 / 2) + 10h);
  const std::string firstStart = preferences().getString("TimeFirstStartUp");
  // startRun replaces the world but not the preferences, so this counts as the second start of the
  // same install.
  startRun(sys_days(2018y / 9 / 12) + 4h);
  startRun(sys_days(2018y / 9 / 13) + 4h);
  EXPECT_EQ(AppSettings::SessionNumber(), 3);
  EXPECT_EQ(preferences().getString("TimeFirstStartUp"), firstStart);
  EXPECT_EQ(AppSettings::BuildVersionFirstInstall(), 11);
  EXPECT_EQ(AppSettings::AppInstallDate(), "2018-09-02 12:00:00");
}

TEST_F(AppSettingsTest, AnOlderInstallWithoutTheBuildKeyGetsOne) {
  // A stored first day and session count without a build number mark an install from before that
  // key. It is given build 1, not the 11 of a new install, and its count goes on from 7 to 8.
  preferences().setFloat("firstAppStartDay", 880.0f);
  preferences().setInt("SessionNr", 7);
  startRun(sys_days(2018y / 9 / 2) + 10h);
  EXPECT_EQ(AppSettings::BuildVersionFirstInstall(), 1);
  EXPECT_EQ(AppSettings::SessionNumber(), 8);
  EXPECT_EQ(AppSettings::AppInstallDate(), "2018-09-02 12:00:00");
  // Its first start had no stored moment: this start's moment is taken.
  EXPECT_EQ(AppSettings::TimeFirstStartUpDateFormat(), sys_days(2018y / 9 / 2) + 10h);
}

TEST_F(AppSettingsTest, CountersAndAbsentKeys) {
  // A world without the settings component: nothing is counted or recorded, so the getters answer
  // from absent keys, and the session number then is 1, not 0.
  world_ = std::make_unique<World>();
  EXPECT_EQ(AppSettings::SessionNumber(), 1);
  EXPECT_EQ(AppSettings::TotalColoringPagesStarted(), 0);
  EXPECT_EQ(AppSettings::TotalColoringPagesFinished(), 0);
  EXPECT_EQ(AppSettings::AppInstallDate(), "");
  EXPECT_FALSE(AppSettings::TimeFirstStartUpDateFormat());
  AppSettings::setTotalColoringPagesStarted(4);
  AppSettings::setTotalColoringPagesFinished(2);
  EXPECT_EQ(AppSettings::TotalColoringPagesStarted(), 4);
  EXPECT_EQ(AppSettings::TotalColoringPagesFinished(), 2);

  LogCapture logs;
  // Text that is not a number gives no moment, and the log names the key.
  preferences().setString("TimeFirstStartUp", "yesterday");
  EXPECT_FALSE(AppSettings::TimeFirstStartUpDateFormat());
  EXPECT_TRUE(logs.contains("TimeFirstStartUp"));
}

TEST_F(AppSettingsTest, VersionCodesAndTestBuilds) {
  struct Case {
    const char* version;
    int code;
    bool beta;
  };
  // The digits are joined and everything else is dropped: "1.2.3" gives 123, and "0.1.0" gives
  // 010, which is 10. No digits, or a number too large for an int, gives 0. Odd codes count as
  // test builds: 123 and 201 do, 124 and 10 do not.
  const Case cases[] = {
      {"1.2.3", 123, true},    {"1.2.4", 124, false},     {"2.0.1 beta", 201, true},
      {"v10", 10, false},      {"0.1.0", 10, false},      {"", 0, false},
      {"no digits", 0, false}, {"99999999999", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(AppSettings::versionCodeFromText(c.version), c.code);
    if (*c.version == '\0') continue;  // an empty override restores the built version
    overrideAppVersion(c.version);
    // Forgets the code cached for the previous row; without this the getter would return that one.
    AppSettings::versionCode = -1;
    EXPECT_EQ(AppSettings::GetCurrentVersionCode(), c.code);
    EXPECT_EQ(AppSettings::IsRunningAsBeta(), c.beta);
  }
  // Computed once: a later change of the text needs SetCurrentBundleVersionCode.
  overrideAppVersion("1.2.3");
  AppSettings::SetCurrentBundleVersionCode();
  overrideAppVersion("1.2.4");
  // Still true, because the cached 123 is used although the text now says 1.2.4; the explicit call
  // below moves it to 124.
  EXPECT_TRUE(AppSettings::IsRunningAsBeta());
  AppSettings::SetCurrentBundleVersionCode();
  EXPECT_FALSE(AppSettings::IsRunningAsBeta());
}

}  // namespace
}  // namespace cb
