#include "services/local_notification_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_version.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/notify/local_notifications.h"
#include "services/advertising_manager.h"
#include "storage/app_settings.h"
#include "temp_dir.h"

namespace cb {
namespace {

using namespace std::chrono;

// One usage event as the manager reports it; the defaulted comparison lets whole lists be checked
// at once.
struct Event {
  std::string name, parameter, value;
  bool operator==(const Event&) const = default;
};

// One reminder that should be pending. The title is left out because expectPending checks the same
// one for each.
struct Expected {
  SystemTime fireAt;
  std::string category, body;
};

// The first start: 1 December 2026, 10:00 UTC.
const SystemTime kFirstStart = sys_days(2026y / 12 / 1) + 10h;

class LocalNotificationManagerTest : public ::testing::Test {
 protected:
  // The data directory is set before preferences are touched, so the test's settings land in the
  // temporary directory. The first start is stored before the manager is created.
  void SetUp() override {
    dir_ = makeTempDir("cb-reminders");
    setDataDirectory(dir_);
    setTimeZone("UTC0");
    AppSettings::versionCode = -1;
    world_ = std::make_unique<World>();
    AppSettings::setTimeFirstStartUpDateFormat(kFirstStart);
    useScheduledRelease(false);
    manager_ =
        world_->createNode("LocalNotificationManager")->addComponent<LocalNotificationManager>();
    // The release days are read when the manager asks for its content, so a test can fill them in
    // after this setup.
    manager_->contentSource = [this] {
      return LocalNotificationManager::Content{"Coloring Book", "Finish it?", "New pages!",
                                               releaseDays_};
    };
    manager_->OnUsageEvent.add(
        [this](const std::string& name, const std::string& parameter, const std::string& value) {
          events_.push_back({name, parameter, value});
        });
  }
  // The world goes first so that nothing schedules any more; then writes are finished and
  // preferences closed before their directory is deleted. The version, clock, time zone and
  // directory are global and would otherwise leak into the next test.
  void TearDown() override {
    world_.reset();
    waitForAllWrites();
    closePreferences();
    overrideAppVersion("");
    AppSettings::versionCode = -1;
    setFakeNow(std::nullopt);
    setTimeZone("");
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }

  void useScheduledRelease(bool on) { preferences().setInt("UseScheduledRelease", on ? 1 : 0); }
  void pauseAt(SystemTime now) {
    // The clock must be set before the pause is sent, since the manager schedules while handling
    // it.
    setFakeNow(now);
    world_->sendApplicationPause(true);
  }
  // Reads 0 when nothing has been stored yet, the same as for a pause that left no reminders.
  int flag() { return preferences().getInt("NotificationsHaveBeenSet", 0); }
  static LocalNotifications& service() { return LocalNotifications::current(); }
  // Compares by position, so the expected list must be in the service's order. A wrong count ends
  // this helper before the loop can read past the end.
  void expectPending(const std::vector<Expected>& expected) {
    const auto pending = service().pending();
    ASSERT_EQ(pending.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(pending[i].fireAt, expected[i].fireAt);
      EXPECT_EQ(pending[i].category, expected[i].category);
      EXPECT_EQ(pending[i].body, expected[i].body);
      EXPECT_EQ(pending[i].title, "Coloring Book");
    }
  }

  std::string dir_;
  std::unique_ptr<World> world_;
  LocalNotificationManager* manager_ = nullptr;
  std::map<int, int> releaseDays_;
  std::vector<Event> events_;
};

TEST_F(LocalNotificationManagerTest, TheFirstPauseRemindsADayAfterTheFirstStartNotAfterThePause) {
  // Half a second past the whole: the delay is cut to whole seconds, toward zero.
  const SystemTime pause = kFirstStart + 3h + 500ms;
  pauseAt(pause);
  // At 13:00:00.5 the day has 20:59:59.5 left, cut to 20:59:59. Added to the pause, that fires
  // half a second before the full day.
  expectPending({{kFirstStart + 24h - 500ms, "FinishColoring", "Finish it?"},
                 {kFirstStart + days(7) - 500ms, "FinishColoring", "Finish it?"}});
  EXPECT_EQ(flag(), 1);
  const std::vector<Event> set = {{"NotificationsSet", "NotificationType", "FinishColoring"},
                                  {"NotificationsSet", "NotificationType", "FinishColoring"}};
  EXPECT_EQ(events_, set);
  // Coming back does nothing.
  world_->sendApplicationPause(false);
  EXPECT_EQ(service().pending().size(), 2U);
  EXPECT_EQ(events_.size(), 2U);
}

TEST_F(LocalNotificationManagerTest, TwoPausesInARowLeaveOneSetPending) {
  pauseAt(kFirstStart + 1h);
  pauseAt(kFirstStart + 2h);
  // The times are the same as after the first pause, because they count from the first start.
  expectPending({{kFirstStart + 24h, "FinishColoring", "Finish it?"},
                 {kFirstStart + days(7), "FinishColoring", "Finish it?"}});
  // The first pause finds nothing to cancel; the second cancels once, after the two events of the
  // first set.
  EXPECT_EQ(std::count(events_.begin(), events_.end(), Event{"NotificationsCancelled", "", ""}), 1);
  EXPECT_EQ(events_[2], (Event{"NotificationsCancelled", "", ""}));
  EXPECT_EQ(flag(), 1);
  // The schedule on disk is the same one set.
  waitForAllWrites();
  // Each entry in the file has one category key, so counting them shows whether the old set was
  // replaced or added to; the latter would give four.
  const auto text = readFile(LocalNotifications::schedulePath());
  ASSERT_TRUE(text);
  const std::string s(text->begin(), text->end());
  size_t entries = 0;
  for (size_t at = s.find("\"category\""); at != std::string::npos;
       at = s.find("\"category\"", at + 1))
    ++entries;
  EXPECT_EQ(entries, 2U);
}

TEST_F(LocalNotificationManagerTest, ScheduledReleaseNotifiesOfTheBatchesStillToComeAndNoWeek) {
  useScheduledRelease(true);
  // The days are out of order by batch, 3, 10 and 1, while the pending list must come out by time.
  releaseDays_ = {{1, 3}, {2, 10}, {3, 1}};
  struct Case {
    SystemTime pause;
    std::vector<Expected> expected;
  };
  // A later pause drops what has already passed: after five days just the batch of day 10 is left,
  // and after eleven nothing, which also clears the flag. The reminder at seven days does not
  // appear in this mode.
  const std::vector<Case> cases = {
      {kFirstStart + 12h,
       {{kFirstStart + 24h, "FinishColoring", "Finish it?"},
        {kFirstStart + days(1), "NewContent", "New pages!"},
        {kFirstStart + days(3), "NewContent", "New pages!"},
        {kFirstStart + days(10), "NewContent", "New pages!"}}},
      {kFirstStart + days(5), {{kFirstStart + days(10), "NewContent", "New pages!"}}},
      {kFirstStart + days(11), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(duration_cast<hours>(c.pause - kFirstStart).count());
    pauseAt(c.pause);
    expectPending(c.expected);
    EXPECT_EQ(flag(), c.expected.empty() ? 0 : 1);
  }
  // The batches were scheduled in the order of their days.
  std::vector<std::string> first;
  // The first four events belong to the first pause, before any cancellation is reported.
  for (size_t i = 0; i < 4; ++i)
    first.push_back(events_[i].value);
  EXPECT_EQ(first,
            (std::vector<std::string>{"FinishColoring", "NewContent", "NewContent", "NewContent"}));
}

TEST_F(LocalNotificationManagerTest, ABetaBuildRemindsAMinuteAfterThePauseWhileTheWeekLasts) {
  struct Case {
    const char* version;
    SystemTime pause;
    std::vector<Expected> expected;
  };
  const SystemTime twoDays = kFirstStart + days(2), eightDays = kFirstStart + days(8);
  // At two days the one-day reminder has passed. Version 0.1.1 then gets a reminder 60 seconds
  // after the pause in place of the one at seven days, and none once the week is over; 0.1.2 keeps
  // the usual time.
  const std::vector<Case> cases = {
      {"0.1.1", twoDays, {{twoDays + 60s, "FinishColoring", "Finish it?"}}},
      {"0.1.1", eightDays, {}},
      {"0.1.2", twoDays, {{kFirstStart + days(7), "FinishColoring", "Finish it?"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    overrideAppVersion(c.version);
    // The version code is static, so it is put back to -1 with each override and a code from the
    // row before cannot carry over.
    AppSettings::versionCode = -1;
    pauseAt(c.pause);
    expectPending(c.expected);
  }
}

TEST_F(LocalNotificationManagerTest, APauseWithAnAdvertOnScreenSchedulesNothing) {
  pauseAt(kFirstStart + 1h);
  const auto before = service().pending();
  AdvertisingManager::Instance()->IsShowAds(true);
  // Events of the first pause are dropped, so the list shows what the second one does.
  events_.clear();
  pauseAt(kFirstStart + 2h);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(service().pending().size(), before.size());
  // The same id means the old reminder was left alone, not cancelled and scheduled again at the
  // same time.
  EXPECT_EQ(service().pending().front().id, before.front().id);
  EXPECT_EQ(flag(), 1);
}

TEST_F(LocalNotificationManagerTest, WithoutAServiceTheOldSetWaitsToBeCancelledByTheNextPause) {
  pauseAt(kFirstStart + 1h);
  const int64_t oldId = service().pending().front().id;
  service().setInitialized(false);
  events_.clear();
  pauseAt(kFirstStart + 2h);
  EXPECT_TRUE(events_.empty());
  // The flag must stay set while the service is away: the old reminders are still pending, and the
  // next pause has to know that there is something to cancel.
  EXPECT_EQ(flag(), 1);
  EXPECT_EQ(service().pending().front().id, oldId);

  service().setInitialized(true);
  pauseAt(kFirstStart + 3h);
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.front(), (Event{"NotificationsCancelled", "", ""}));
  EXPECT_EQ(service().pending().size(), 2U);
  // A new id shows that the set was really replaced, as the times alone would look the same.
  EXPECT_NE(service().pending().front().id, oldId);
}

// A pause writes what the app set even when it schedules nothing: the app may not come back.
TEST_F(LocalNotificationManagerTest, EveryPauseWritesThePreferences) {
  for (const bool advert : {true, false}) {
    SCOPED_TRACE(advert ? "an advert on the screen" : "no notification service");
    AdvertisingManager::Instance()->IsShowAds(advert);
    service().setInitialized(advert);
    preferences().setInt("FillGapSize", advert ? 4 : 8);
    pauseAt(kFirstStart + 1h);
    EXPECT_EQ(Preferences(dir_ + "/preferences.sqlite").getInt("FillGapSize"), advert ? 4 : 8);
  }
  service().setInitialized(true);
}

TEST_F(LocalNotificationManagerTest, OpenedNotificationsAreCountedWhileEnabled) {
  LogCapture logs;
  service().onLocalNotificationOpened("Finish it?", "FinishColoring");
  service().onRemoteNotificationOpened("New pages!", "NewContent");
  const std::vector<Event> clicked = {{"NotificationsClicked", "", "FinishColoring"},
                                      {"NotificationsClicked", "", "NewContent"}};
  // Local and remote notifications are counted alike, by category; the text goes to the log and
  // not into the event.
  EXPECT_EQ(events_, clicked);
  EXPECT_TRUE(logs.has("Notification opened: Finish it?"));

  // A disabled manager must ignore the notification, so the count stays at two.
  manager_->setEnabled(false);
  service().onLocalNotificationOpened("Finish it?", "FinishColoring");
  EXPECT_EQ(events_.size(), 2U);
}

}  // namespace
}  // namespace cb
