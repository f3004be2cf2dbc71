/*
 * Decides the catalogue's category and scheduled-release switches from a fixed install day,
 * hand-made inputs and remote values, then compares both the answer and the integer kept in the
 * preferences. The table tests clear the preferences, set the day and ask, in that order, because
 * a stored decision would answer for the next row. The last test reaches the same decisions
 * without arguments, first through the live screen and the defaults, then through installed source
 * functions.
 */
#include "storage/persistive_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "temp_dir.h"

#include <filesystem>
#include <memory>
#include <random>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "storage/day_tool.h"

namespace cb {
namespace {

class PersistiveSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("cb-persistive");
    setDataDirectory(dir_);
    world_ = std::make_unique<World>();
  }
  void TearDown() override {
    // Undone in reverse: the world goes while its data directory is still set, and the folder is
    // deleted once nothing points at it.
    world_.reset();
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }
  void installedOnDay(float day) { DayTool::Instance()->setFirstAppStartDay(day); }

  std::string dir_;
  std::unique_ptr<World> world_;
};

CatalogueSwitchInputs tallScreen(size_t categories, size_t batches, bool themeSwitch = false) {
  CatalogueSwitchInputs in;
  in.screenHeight = 1920;
  in.pagesInCategories = categories;
  in.pagesInBatches = batches;
  in.themeUseCategories = themeSwitch;
  return in;
}

TEST_F(PersistiveSettingsTest, CategoriesAreDecidedOnceAndKept) {
  struct Case {
    const char* name;
    float installDay;
    CatalogueSwitchInputs in;
    bool remote;
    bool answer;
    int stored;  // -1: nothing stored
  };
  // The two heights lie on either side of a boundary: 899 answers false and stores nothing,
  // leaving the decision open, while 900 stores 0. At 900 the theme's true is still not taken; an
  // old install at 1920 stores 1 for it.
  CatalogueSwitchInputs small = tallScreen(5, 0, true);
  small.screenHeight = 899;
  CatalogueSwitchInputs atThreshold = tallScreen(5, 0, true);
  atThreshold.screenHeight = 900;
  // Day 885 counts as an old install and 886 as a new one. The old one follows the theme, the new
  // one the remote value. What is stored is the switch alone: with the remote on and 2 pages the
  // answer is false but 1 is stored, and with 3 pages it is true.
  const Case cases[] = {
      {"small screen", 100, small, true, false, -1},
      {"old install, theme on", 885, tallScreen(5, 0, true), false, true, 1},
      {"old install, theme off", 100, tallScreen(5, 0, false), true, false, 0},
      {"old install, screen not taller", 100, atThreshold, true, false, 0},
      {"new install, remote on", 886, tallScreen(3, 0), true, true, 1},
      {"new install, remote on, too few", 886, tallScreen(2, 0), true, false, 1},
      {"new install, remote off", 886, tallScreen(5, 0), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    preferences().deleteAll();
    installedOnDay(c.installDay);
    EXPECT_EQ(PersistiveSettings::UseCategories(c.in, {c.remote, true}), c.answer);
    EXPECT_EQ(preferences().hasKey("UseCategories") ? preferences().getInt("UseCategories") : -1,
              c.stored);
  }
  // Stored: the remote value no longer matters, the table size still does.
  preferences().deleteAll();
  installedOnDay(886);
  ASSERT_TRUE(PersistiveSettings::UseCategories(tallScreen(3, 0), {true, true}));
  EXPECT_TRUE(PersistiveSettings::UseCategories(tallScreen(3, 0), {false, true}));
  EXPECT_FALSE(PersistiveSettings::UseCategories(tallScreen(2, 0), {true, true}));
}

TEST_F(PersistiveSettingsTest, AnOldInstallLogsThatItKeepsTheBuiltInSwitch) {
  installedOnDay(100);
  LogCapture logs;
  PersistiveSettings::UseCategories(tallScreen(5, 0, true), {});
  EXPECT_TRUE(logs.has(" App previously installed, use categories "));
}

TEST_F(PersistiveSettingsTest, ScheduledReleaseIsDecidedOnceAndKept) {
  struct Case {
    float installDay;
    size_t batches;
    bool remote;
    bool answer;
  };
  // An old install goes by its batches, 4 giving true and 3 false, against the remote value in
  // both rows. A new one goes by the remote, so 0 batches can give true and 9 false.
  const Case cases[] = {
      {885, 4, false, true}, {885, 3, true, false}, {886, 0, true, true}, {886, 9, false, false}};
  for (const Case& c : cases) {
    preferences().deleteAll();
    installedOnDay(c.installDay);
    EXPECT_EQ(PersistiveSettings::UseScheduledRelease(tallScreen(0, c.batches), {true, c.remote}),
              c.answer);
    EXPECT_EQ(preferences().getInt("UseScheduledRelease", -1), c.answer ? 1 : 0);
    // Later answers come from the stored value, whatever the remote now says.
    EXPECT_EQ(PersistiveSettings::UseScheduledRelease(tallScreen(0, 0), {true, !c.remote}),
              c.answer);
  }
}

TEST_F(PersistiveSettingsTest, FixedSwitchesAndInstalledSources) {
  EXPECT_TRUE(PersistiveSettings::UseDesignButtonOnIndex());
  EXPECT_TRUE(PersistiveSettings::UseComplexColorBar());
  // Without sources: the live screen, the shipped theme (no categories) and remote defaults.
  world_->screen().height = 1920;
  EXPECT_EQ(PersistiveSettings::inputs().screenHeight, 1920);
  installedOnDay(886);
  EXPECT_FALSE(PersistiveSettings::UseCategories());
  EXPECT_TRUE(PersistiveSettings::UseScheduledRelease());

  // The answers above have been stored; left in place, they would hide the sources installed next.
  preferences().deleteAll();
  PersistiveSettings::setInputsSource([] { return tallScreen(3, 0); });
  PersistiveSettings::setRemoteSource([] { return RemoteCatalogueSwitches{true, false}; });
  installedOnDay(886);
  EXPECT_TRUE(PersistiveSettings::UseCategories());
  EXPECT_FALSE(PersistiveSettings::UseScheduledRelease());
}

}  // namespace
}  // namespace cb
