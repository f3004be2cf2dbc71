#include "services/local_notification_manager.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/io/preferences.h"
#include "platform/notify/local_notifications.h"
#include "services/advertising_manager.h"
#include "storage/app_settings.h"
#include "storage/persistive_settings.h"

namespace cb {
namespace {

using namespace std::chrono;

// Whole seconds from now to a moment, cut toward zero.
int64_t secondsUntil(SystemTime moment, SystemTime now) {
  // A moment 90.7 seconds away gives 90.
  return duration_cast<seconds>(duration<double>(moment - now)).count();
}

}  // namespace

// Without a source the texts and release days are those of a default Content.
LocalNotificationManager::Content LocalNotificationManager::content() const {
  return contentSource ? contentSource() : Content{};
}

void LocalNotificationManager::onEnable() {
  LocalNotifications& service = LocalNotifications::current();
  const auto opened = [self = ref<LocalNotificationManager>()](const std::string& body,
                                                               const std::string& category) {
    if (LocalNotificationManager* m = self.get()) m->OnNotificationOpened(body, category);
  };
  // The handles are kept so that onDisable removes exactly these two subscriptions.
  localOpened_ = service.onLocalNotificationOpened.add(opened);
  remoteOpened_ = service.onRemoteNotificationOpened.add(opened);
}

void LocalNotificationManager::onDisable() {
  LocalNotifications& service = LocalNotifications::current();
  service.onLocalNotificationOpened.remove(localOpened_);
  service.onRemoteNotificationOpened.remove(remoteOpened_);
  localOpened_ = remoteOpened_ = 0;
}

void LocalNotificationManager::update() {
  // The service shows what falls due while the app runs.
  LocalNotifications::current().update(world().time().unscaledDeltaTime);
}

void LocalNotificationManager::onApplicationPause(bool paused) {
  if (!paused) return;
  // An advert sends the app to the background too; that is no leaving of the app.
  const AdvertisingManager* ads = AdvertisingManager::Instance();
  if (ads == nullptr || !ads->IsShowAds()) SetLocalNotifications();
  // Whatever the pause scheduled, what the app set so far goes to disk: the app may not come
  // back. A store held by another process keeps it pending for the next chance.
  if (!preferences().save()) logWarning("LocalNotifications: the preferences are not stored yet");
}

void LocalNotificationManager::OnNotificationOpened(const std::string& body,
                                                    const std::string& category) {
  log("Notification opened: " + body);
  OnUsageEvent("NotificationsClicked", "", category);
}

void LocalNotificationManager::SetLocalNotification(int64_t afterSeconds, const std::string& title,
                                                    const std::string& body, bool isNew) {
  const char* category = isNew ? kNewContent : kFinishColoring;
  LocalNotifications::current().scheduleLocalNotification(systemNow() + seconds(afterSeconds),
                                                          title, body, category);
  OnUsageEvent("NotificationsSet", "NotificationType", category);
  // Tells the next SetLocalNotifications that there is something to cancel.
  preferences().setInt(kNotificationsHaveBeenSet, 1);
}

void LocalNotificationManager::SetLocalNotifications() {
  LocalNotifications& service = LocalNotifications::current();
  if (!service.isInitialized()) {
    log("LocalNotifications: the notification service is not initialised");
    return;
  }
  Preferences& prefs = preferences();
  // Cancelling must come before scheduling, because it removes all local notifications and would
  // take the new ones too. The flag is cleared here and set again by each SetLocalNotification
  // below.
  if (prefs.getInt(kNotificationsHaveBeenSet, 0) == 1) {
    service.cancelAllLocalNotifications();
    prefs.setInt(kNotificationsHaveBeenSet, 0);
    OnUsageEvent("NotificationsCancelled", "", "");
  }
  const std::optional<SystemTime> firstStart = AppSettings::TimeFirstStartUpDateFormat();
  if (!firstStart) {
    log("LocalNotifications: no first start known; nothing scheduled");
    // The flag may just have been cleared, so it is saved on this early way out too.
    prefs.save();
    return;
  }
  const SystemTime now = systemNow();
  const Content c = content();
  const SystemTime reminder = *firstStart + hours(24);
  // Moments already past are skipped. Thirty hours after the first start the 24-hour reminder is
  // dropped, while the seven-day one is still 138 hours away.
  if (reminder > now)
    SetLocalNotification(secondsUntil(reminder, now), c.title, c.pushText1, false);

  if (PersistiveSettings::UseScheduledRelease()) {
    // In the order of their release days.
    std::vector<std::pair<int, int>> batches(c.DaysBeforeReleaseBatchOffColoringPages.begin(),
                                             c.DaysBeforeReleaseBatchOffColoringPages.end());
    // Batches 1 on day 14 and 2 on day 7 are scheduled as 2, then 1. Batches with the same day
    // keep the order of the source, and each gets its own notification.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [batch, day] : batches) {
      const SystemTime release = *firstStart + days(day);
      if (release > now)
        SetLocalNotification(secondsUntil(release, now), c.title, c.pushTextNew, true);
    }
  } else {
    const SystemTime week = *firstStart + days(7);
    // A beta run swaps in a fixed delay, but the reminder is still set only while the first week
    // lasts.
    const int64_t delay =
        AppSettings::IsRunningAsBeta() ? kBetaReminderSeconds : secondsUntil(week, now);
    if (week > now) SetLocalNotification(delay, c.title, c.pushText1, false);
  }
  // The app may not come back from the background: the key must be on disk now.
  prefs.save();
}

}  // namespace cb
