#include "platform/notify/local_notifications.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/notify/app_window.h"
#include "platform/notify/desktop_notifier.h"
#include "platform/render/graphics.h"

namespace cb {
namespace {

using namespace std::chrono;
using json = nlohmann::json;

// Drops the part below a millisecond, so 2.0007 s is stored as 2000 and a reloaded time can be
// slightly earlier than the one scheduled.
int64_t toMilliseconds(SystemTime t) {
  return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

SystemTime fromMilliseconds(int64_t ms) {
  return SystemTime(duration_cast<system_clock::duration>(milliseconds(ms)));
}

std::string describe(const std::string& title, const std::string& body,
                     const std::string& category) {
  return "\"" + title + "\": " + body + " [" + category + "]";
}

// Stable, so entries with equal times keep the order in which they were scheduled.
void soonestFirst(std::vector<ScheduledNotification>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
}

}  // namespace

LocalNotifications& LocalNotifications::current() {
  return World::currentState<LocalNotifications>();
}

// Defined here, where DesktopNotifier is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
LocalNotifications::LocalNotifications() = default;
LocalNotifications::~LocalNotifications() = default;

std::string LocalNotifications::schedulePath() {
  return dataDirectory() + "/" + std::string(kScheduleFile);
}

void LocalNotifications::ensureLoaded() {
  // The data directory decides which schedule this is (tests move it between runs).
  const std::string path = schedulePath();
  if (path != loadedFrom_) load(path);
}

void LocalNotifications::load(const std::string& path) {
  // Set before anything can fail, so a missing or unreadable file counts as an empty schedule and
  // is not read again at each check.
  loadedFrom_ = path;
  schedule_.clear();
  nextId_ = 1;
  if (!fileExists(path)) return;
  std::string error;
  const auto bytes = readFile(path, &error);
  if (!bytes) {
    logWarning("Notifications: cannot read " + path + ": " + error + "; none are pending");
    return;
  }
  // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
  const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("notifications") ||
      !doc["notifications"].is_array()) {
    logWarning("Notifications: unreadable schedule " + path + "; none are pending");
    return;
  }
  if (doc.contains("nextId") && doc["nextId"].is_number_integer())
    nextId_ = std::max<int64_t>(1, doc["nextId"].get<int64_t>());
  for (const json& e : doc["notifications"]) {
    // contains() guards each lookup, because operator[] on a const json object requires the key to
    // exist.
    const bool good = e.is_object() && e.contains("id") && e["id"].is_number_integer() &&
                      e.contains("fireAtMs") && e["fireAtMs"].is_number_integer() &&
                      e.contains("title") && e["title"].is_string() && e.contains("body") &&
                      e["body"].is_string() && e.contains("category") && e["category"].is_string();
    if (!good) {
      logWarning("Notifications: skipped an unreadable entry of " + path);
      continue;
    }
    ScheduledNotification n;
    n.id = e["id"].get<int64_t>();
    n.fireAt = fromMilliseconds(e["fireAtMs"].get<int64_t>());
    n.title = e["title"].get<std::string>();
    n.body = e["body"].get<std::string>();
    n.category = e["category"].get<std::string>();
    // Keeps new ids above the loaded ones even if the stored counter lags: nextId 3 with an entry
    // of id 7 gives 8.
    nextId_ = std::max(nextId_, n.id + 1);
    schedule_.push_back(std::move(n));
  }
  soonestFirst(schedule_);
}

void LocalNotifications::save() {
  json list = json::array();
  for (const ScheduledNotification& n : schedule_)
    list.push_back({{"id", n.id},
                    {"fireAtMs", toMilliseconds(n.fireAt)},
                    {"title", n.title},
                    {"body", n.body},
                    {"category", n.category}});
  const json doc = {{"nextId", nextId_}, {"notifications", std::move(list)}};
  // The text is a snapshot, so later changes to schedule_ cannot reach a write already under way.
  // dump() throws on strings that are not valid UTF-8.
  std::string text = doc.dump(2) + "\n";
  const std::string path = loadedFrom_;
  // Off the frame; the app waits for its writes before it ends, so the schedule outlives it.
  writeFileInBackground(
      path,
      [text = std::move(text)](std::string*) -> std::optional<std::vector<uint8_t>> {
        return std::vector<uint8_t>(text.begin(), text.end());
      },
      [path](bool ok, const std::string& error) {
        if (!ok) logWarning("Notifications: cannot write " + path + ": " + error);
      });
}

void LocalNotifications::scheduleLocalNotification(SystemTime fireAt, std::string_view title,
                                                   std::string_view body,
                                                   std::string_view category) {
  ensureLoaded();
  ScheduledNotification n;
  n.id = nextId_++;
  n.fireAt = fireAt;
  n.title = std::string(title);
  n.body = std::string(body);
  n.category = std::string(category);
  schedule_.push_back(std::move(n));
  soonestFirst(schedule_);
  save();
}

// nextId_ is kept, so ids are not reused after a cancel. Notifications already handed to the
// desktop stay there.
void LocalNotifications::cancelAllLocalNotifications() {
  ensureLoaded();
  schedule_.clear();
  save();
}

std::vector<ScheduledNotification> LocalNotifications::pending() {
  ensureLoaded();
  return schedule_;
}

// Answers and clicks are passed on even while scheduling is turned off. The first enabled call
// checks at once. With frames of 0.5 s the next check comes four calls later, when the sum reaches
// 2.0; time beyond that is dropped, so a long frame causes one check.
void LocalNotifications::update(double seconds) {
  if (notifier_) notifier_->pump();
  if (!initialized_) return;
  sinceCheck_ += seconds;
  if (startChecked_ && sinceCheck_ < kCheckSeconds) return;
  deliverDue();
}

void LocalNotifications::deliverDue() {
  sinceCheck_ = 0;
  ensureLoaded();
  const SystemTime now = systemNow();
  std::vector<ScheduledNotification> due;
  std::vector<ScheduledNotification> later;
  // The split keeps the order, so both lists remain soonest first without another sort.
  for (ScheduledNotification& n : schedule_)
    (n.fireAt <= now ? due : later).push_back(std::move(n));
  schedule_ = std::move(later);
  const bool atStart = !startChecked_;
  // Set before the early return, so a first check that finds nothing still ends the start phase.
  startChecked_ = true;
  if (due.empty()) return;
  save();
  if (!atStart) {
    for (const ScheduledNotification& n : due)
      show(n, false);
    return;
  }
  // What fell due while the app was closed is old news: the newest of each category only.
  std::map<std::string, const ScheduledNotification*> newest;
  for (const ScheduledNotification& n : due) {
    // A reference to the map's pointer, null for a new category, so assigning to it updates the
    // map. The pointers lead into due, which must not change until the showing is done. If entries
    // of one category were due at 9:00 and 10:00, the 10:00 one is shown and the other dropped; at
    // equal times the later in the list wins.
    const ScheduledNotification*& kept = newest[n.category];
    if (kept == nullptr || n.fireAt >= kept->fireAt) kept = &n;
  }
  std::vector<const ScheduledNotification*> toShow;
  toShow.reserve(newest.size());
  for (const auto& [category, n] : newest)
    toShow.push_back(n);
  // Equal times keep the map's order, by category name.
  std::stable_sort(toShow.begin(), toShow.end(),
                   [](const auto* a, const auto* b) { return a->fireAt > b->fireAt; });
  for (const ScheduledNotification* n : toShow)
    show(*n, true);
}

bool LocalNotifications::desktopWanted() {
  if (!desktop_) {
    const GraphicsDevice* device = currentWorldGraphics();
    desktop_ = device != nullptr && !device->headless();
  }
  return *desktop_;
}

void LocalNotifications::useDesktopService(bool on, std::string busAddress) {
  desktop_ = on;
  busAddress_ = std::move(busAddress);
  // The next show() builds a notifier with the new address. Clicks on notifications of the old one
  // are no longer reported.
  notifier_.reset();
}

size_t LocalNotifications::desktopWaiting() const {
  return notifier_ ? notifier_->waiting() : 0;
}

void LocalNotifications::show(const ScheduledNotification& n, bool fellDueWhileClosed) {
  // Recorded and logged before the desktop is considered, so the list does not depend on any
  // service answering.
  shown_.push_back({n.title, n.body, n.category, fellDueWhileClosed});
  const std::string what = describe(n.title, n.body, n.category);
  log("Notifications: shown " + what);
  if (!desktopWanted()) return;
  if (!notifier_) {
    notifier_ = std::make_unique<DesktopNotifier>(busAddress_);
    // Capturing this is sound because the notifier is owned by this object, which can be neither
    // copied nor moved.
    notifier_->setClicked([this](const DesktopNotifier::Content& c) {
      log("Notifications: opened " + describe(c.title, c.body, c.category));
      raiseAppWindow();
      onLocalNotificationOpened(c.body, c.category);
    });
  }
  // what is captured by value, since n may be gone when the answer arrives.
  notifier_->show({n.title, n.body, n.category}, [what](bool ok, const std::string& reason) {
    if (!ok) log("Notifications: not on the desktop (" + reason + "): " + what);
  });
}

}  // namespace cb
