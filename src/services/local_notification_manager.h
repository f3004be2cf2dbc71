// Reminder notifications. Each time the app goes to the background (without an advert on
// screen) the pending set is cancelled and scheduled again: a reminder a day after the first
// start, then one notification per release batch of new pages or, without scheduled releases,
// a second reminder a week after the first start (a minute after the pause in a beta build).
// Opened notifications are counted.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class LocalNotificationManager : public Singleton<LocalNotificationManager> {
 public:
  LocalNotificationManager() = default;
  LocalNotificationManager(const LocalNotificationManager&) = default;

  static constexpr const char* kNotificationsHaveBeenSet = "NotificationsHaveBeenSet";
  static constexpr const char* kFinishColoring = "FinishColoring";
  static constexpr const char* kNewContent = "NewContent";
  // The week reminder's delay in a beta build, in seconds.
  static constexpr int64_t kBetaReminderSeconds = 60;

  // What the notifications say and when pages are released; the layers above supply it.
  struct Content {
    std::string title;                                          // the app's display name
    std::string pushText1;                                      // the reminders' body
    std::string pushTextNew;                                    // the new pages' body
    std::map<int, int> DaysBeforeReleaseBatchOffColoringPages;  // batch -> day
  };
  std::function<Content()> contentSource;

  // (event, parameter name, parameter value); the name is empty for events without one.
  Signal<const std::string&, const std::string&, const std::string&> OnUsageEvent;

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onApplicationPause(bool paused) override;

  void SetLocalNotifications();
  void SetLocalNotification(int64_t afterSeconds, const std::string& title, const std::string& body,
                            bool isNew);
  // A notification the user opened, local or pushed.
  void OnNotificationOpened(const std::string& body, const std::string& category);

 private:
  Content content() const;

  Signal<const std::string&, const std::string&>::Id localOpened_ = 0, remoteOpened_ = 0;
};

}  // namespace cb
