/*
 * Checks how LocalNotifications keeps its schedule across restarts, shows what falls due, and
 * copes with damaged schedule files or an absent session bus. The fixture gives each test its own
 * data folder, a fixed clock and a World; restart() replaces the World over the same folder, so
 * what the new one knows must come from the file. Time has two sources here: setFakeNow decides
 * what is due, while the seconds passed to update() decide when a running app looks again.
 */
#include "platform/notify/local_notifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "temp_dir.h"

namespace cb {
namespace {

using namespace std::chrono;

const SystemTime kNow = sys_days(2026y / 12 / 20) + 9h;

class LocalNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("cb-notifications");
    setDataDirectory(dir_);
    setFakeNow(kNow);
    world_ = std::make_unique<World>();
  }
  void TearDown() override {
    // The World must be gone before the wait, so that no new write can start after it; only then
    // is the folder safe to remove.
    world_.reset();
    waitForAllWrites();
    setFakeNow(std::nullopt);
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }
  // The app ends and starts again.
  void restart() {
    // Waiting between the two Worlds makes sure the new one reads the finished file and not the
    // state before the last change.
    world_.reset();
    waitForAllWrites();
    world_ = std::make_unique<World>();
  }
  static LocalNotifications& service() { return LocalNotifications::current(); }
  // Bypasses the service, so a restart() has to follow for a fresh one to read the text.
  void writeSchedule(const std::string& text) {
    ASSERT_TRUE(writeFileAtomic(LocalNotifications::schedulePath(), text));
  }

  std::string dir_;
  std::unique_ptr<World> world_;
};

TEST_F(LocalNotificationsTest, TheScheduleOutlivesTheApp) {
  // The later one is scheduled first, so the order checked below cannot come from the order of the
  // calls.
  service().scheduleLocalNotification(kNow + days(7), "Coloring Book", "Finish it?",
                                      "FinishColoring");
  // The extra 250 milliseconds would be lost if the file kept whole seconds, and the comparison of
  // fireAt would fail.
  service().scheduleLocalNotification(kNow + 90s + 250ms, "Coloring Book", "New pages!",
                                      "NewContent");
  // A copy, because the service it comes from is destroyed by the restart.
  const auto before = service().pending();
  restart();
  const auto after = service().pending();
  ASSERT_EQ(after.size(), 2U);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[i].fireAt, before[i].fireAt);
    EXPECT_EQ(after[i].body, before[i].body);
    EXPECT_EQ(after[i].category, before[i].category);
  }
  EXPECT_EQ(after[0].category, "NewContent");  // the soonest first
  // New ones never take an id of the old ones.
  service().scheduleLocalNotification(kNow + 1h, "t", "b", "c");
  // One hour falls between 90.25 seconds and seven days, so the new entry sits at index 1.
  EXPECT_EQ(service().pending()[1].body, "b");
  EXPECT_GT(service().pending()[1].id, std::max(before[0].id, before[1].id));

  service().cancelAllLocalNotifications();
  restart();
  EXPECT_TRUE(service().pending().empty());
}

TEST_F(LocalNotificationsTest, AnUnreadableScheduleMeansNonePendingAndIsReplaced) {
  const std::string good =
      R"({"id":3,"fireAtMs":4102444800000,"title":"t","body":"b","category":"NewContent"})";
  struct Case {
    std::string text;
    size_t pending;
  };
  // The first four texts hold no usable list and give nothing. In the last one entries are judged
  // singly: the one with a text as id and the bare 7 are dropped, the good one stays.
  const std::vector<Case> cases = {
      {"", 0},
      {"not json at all {", 0},
      {R"({"notifications": 5})", 0},
      {R"([1, 2])", 0},
      {R"({"notifications": [{"id": "x"}, 7, )" + good + "]}", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeSchedule(c.text);
    restart();
    // Capturing starts after the restart and still catches the message, because the file is read
    // at the first use of the service, here pending().
    LogCapture logs;
    EXPECT_EQ(service().pending().size(), c.pending);
    EXPECT_TRUE(logs.contains("Notifications: "));
    // The next change writes a good file again.
    service().scheduleLocalNotification(kNow + 1h, "t", "b", "FinishColoring");
    restart();
    // The surviving entry is kept beside the new one: the last case goes from 1 to 2, the others
    // from 0 to 1.
    EXPECT_EQ(service().pending().size(), c.pending + 1);
  }
}

// The first update(0) uses up the start's check. Without it the two entries would be treated as
// fallen due while the app was closed, and only the newest of their shared category would be
// shown.
TEST_F(LocalNotificationsTest, WhatFallsDueWhileTheAppRunsIsShownAtTheNextCheck) {
  service().update(0);  // the start's look: nothing is due
  service().scheduleLocalNotification(kNow + 10s, "Coloring Book", "Finish it?", "FinishColoring");
  service().scheduleLocalNotification(kNow + 12s, "Coloring Book", "Again?", "FinishColoring");
  setFakeNow(kNow + 20s);
  LogCapture logs;
  // Both entries are overdue by the fake clock, but half an interval does not trigger a check; the
  // second half completes it.
  service().update(LocalNotifications::kCheckSeconds / 2);
  EXPECT_TRUE(service().shown().empty());
  service().update(LocalNotifications::kCheckSeconds / 2);
  ASSERT_EQ(service().shown().size(), 2U);  // both: the app was running
  EXPECT_EQ(service().shown()[0].body, "Finish it?");
  EXPECT_FALSE(service().shown()[0].fellDueWhileClosed);
  EXPECT_TRUE(logs.has("Notifications: shown \"Coloring Book\": Finish it? [FinishColoring]"));
  EXPECT_TRUE(service().pending().empty());
  restart();
  // The delivery was saved too, so a restart does not bring the notifications back.
  EXPECT_TRUE(service().pending().empty());
}

TEST_F(LocalNotificationsTest, AtTheStartTheNewestOfEachCategoryThatFellDueIsShownNewestFirst) {
  // With ids 2 and 1 at 3000 and 1000 in one category, only 2 is shown; id 3 at 2000 is alone in
  // its category and follows it. Id 4 lies far beyond kNow and stays pending.
  writeSchedule(R"({"nextId": 9, "notifications": [
    {"id":1,"fireAtMs":1000,"title":"T","body":"oldest reminder","category":"FinishColoring"},
    {"id":2,"fireAtMs":3000,"title":"T","body":"newest reminder","category":"FinishColoring"},
    {"id":3,"fireAtMs":2000,"title":"T","body":"pages","category":"NewContent"},
    {"id":4,"fireAtMs":4102444800000,"title":"T","body":"later","category":"NewContent"}]})");
  restart();
  service().update(0);
  const auto& shown = service().shown();
  ASSERT_EQ(shown.size(), 2U);
  EXPECT_EQ(shown[0].body, "newest reminder");
  EXPECT_EQ(shown[1].body, "pages");
  EXPECT_TRUE(shown[0].fellDueWhileClosed);
  // The older reminder is neither shown nor kept: only the entry that is not yet due remains.
  ASSERT_EQ(service().pending().size(), 1U);
  EXPECT_EQ(service().pending()[0].body, "later");
  // Once only: the next checks find nothing new.
  service().update(LocalNotifications::kCheckSeconds);
  EXPECT_EQ(service().shown().size(), 2U);
}

TEST_F(LocalNotificationsTest, WithoutASessionBusTheNotificationIsLoggedAndNothingFails) {
  // The environment names no bus.
  {
    LogCapture logs;
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before unsetenv, after which the pointer from getenv need no longer be valid.
    const std::string keep = saved != nullptr ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    service().useDesktopService(true);
    service().scheduleLocalNotification(kNow - 1s, "Coloring Book", "Finish it?", "FinishColoring");
    service().update(0);
    // Restored only after update(), which has to run while the variable is missing.
    if (saved != nullptr) setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    EXPECT_EQ(service().shown().size(), 1U);
    EXPECT_TRUE(logs.contains("Notifications: not on the desktop (no session bus"));
    // No polling is needed: without an address the attempt is over at once.
    EXPECT_EQ(service().desktopWaiting(), 0U);
  }
  // A bus that is not there: the connection fails in the background.
  {
    LogCapture logs;
    service().useDesktopService(true, "unix:path=" + dir_ + "/no-bus-here");
    service().scheduleLocalNotification(kNow - 1s, "Coloring Book", "Again?", "FinishColoring");
    // Checks right away; update(0) would not advance the interval since the check above.
    service().deliverDue();
    const auto until = steady_clock::now() + 10s;
    // The connection's failure is picked up by update(), so the loop keeps calling it, for at most
    // ten seconds of real time.
    while (service().desktopWaiting() > 0 && steady_clock::now() < until)
      service().update(0);
    // The same service ran both blocks, so the count includes the notification from the first.
    EXPECT_EQ(service().shown().size(), 2U);
    // The colon after "no session bus" is followed by the connection's error, which tells this
    // case from the one without an address.
    EXPECT_TRUE(logs.contains("Notifications: not on the desktop (no session bus: "));
  }
}

}  // namespace
}  // namespace cb
