// The device's local notifications on the desktop. The schedule is kept in the data directory
// (it outlives the app); notifications that fall due while the app runs are shown at the next
// check, every few seconds of app time, and those that fell due while it was closed once at
// the next start: the newest first, at most one per category.
//
// In the window they go to the desktop's notification service over D-Bus, and a click on one
// brings the window forward and raises the opened event. Headless, and wherever no service
// answers, they are logged. Every notification shown is kept in a list tests read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/core/signal.h"

namespace cb {

class DesktopNotifier;

struct ScheduledNotification {
  int64_t id = 0;
  SystemTime fireAt;
  std::string title, body, category;
};

struct ShownNotification {
  std::string title, body, category;
  bool fellDueWhileClosed = false;  // shown at the start, for a moment the app was not running
};

class LocalNotifications {
 public:
  static constexpr std::string_view kScheduleFile = "notifications.json";
  // Seconds of app time between two looks at the schedule.
  static constexpr double kCheckSeconds = 2.0;

  // The service of the current world.
  static LocalNotifications& current();

  LocalNotifications();
  ~LocalNotifications();
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  // Whether the service can schedule; tests turn it off to stand for one that never started.
  bool isInitialized() const { return initialized_; }
  void setInitialized(bool on) { initialized_ = on; }

  void scheduleLocalNotification(SystemTime fireAt, std::string_view title, std::string_view body,
                                 std::string_view category);
  void cancelAllLocalNotifications();
  // The pending ones, soonest first.
  std::vector<ScheduledNotification> pending();
  // Where the schedule is kept: in the data directory.
  static std::string schedulePath();

  // Once a frame with the frame's unscaled seconds: passes on the desktop's answers, and every
  // kCheckSeconds shows what has fallen due (at the first call of a run, what fell due while
  // the app was closed).
  void update(double seconds);
  // Shows what is due now, as update() does when its time has come.
  void deliverDue();

  // Every notification shown in this run, oldest first.
  const std::vector<ShownNotification>& shown() const { return shown_; }
  void clearShown() { shown_.clear(); }

  // Body and category of a notification the user opened: a local one, and one pushed from a
  // server (the desktop has none of those).
  Signal<const std::string&, const std::string&> onLocalNotificationOpened;
  Signal<const std::string&, const std::string&> onRemoteNotificationOpened;

  // The desktop's service: used by default in the window, never headless unless asked here;
  // `busAddress` empty means the session bus of the environment.
  void useDesktopService(bool on, std::string busAddress = {});
  // Shows still waiting for an answer of the desktop's service.
  size_t desktopWaiting() const;

 private:
  void ensureLoaded();
  void load(const std::string& path);
  void save();
  void show(const ScheduledNotification& n, bool fellDueWhileClosed);
  bool desktopWanted();

  bool initialized_ = true;
  std::string loadedFrom_;
  std::vector<ScheduledNotification> schedule_;  // soonest first
  int64_t nextId_ = 1;
  bool startChecked_ = false;
  double sinceCheck_ = 0;
  std::vector<ShownNotification> shown_;
  std::optional<bool> desktop_;  // nothing: decided by the graphics device at first use
  std::string busAddress_;
  std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace cb
