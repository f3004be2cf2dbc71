// Reminder notifications in whole runs of the app: going to the background leaves one set in
// the data directory's schedule, and what fell due while the app was closed is shown at the
// next start.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "app/app_runner.h"
#include "platform/io/preferences.h"
#include "storage/date_time_util.h"

namespace cb {
namespace {

using namespace std::chrono;
using json = nlohmann::json;

class NotificationsSessionTest : public AppRunTest {
 protected:
  json schedule() {
    const auto bytes = readFile(path("data/notifications.json"));
    if (!bytes) return json();
    return json::parse(bytes->begin(), bytes->end(), nullptr, false);
  }
  // The stored preferences, read once the app has ended.
  int notificationsHaveBeenSet() {
    Preferences prefs(path("data") + "/preferences.sqlite");
    return prefs.getInt("NotificationsHaveBeenSet", -1);
  }
  int64_t firstStartMs() {
    Preferences prefs(path("data") + "/preferences.sqlite");
    const auto moment = DateTimeUtil::FromBinaryText(prefs.getString("TimeFirstStartUp"));
    return moment ? duration_cast<milliseconds>(moment->time_since_epoch()).count() : 0;
  }
};

TEST_F(NotificationsSessionTest, GoingToTheBackgroundTwiceLeavesOneReminderADayAfterTheFirstStart) {
  const std::string script = writeScript(
      "frames 10\npause on\nframes 2\npause off\nframes 10\npause on\nframes 2\npause off\n"
      "frames 2\n");
  const AppResult run = app("--headless --screen 540x960 --script " + script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(notificationsHaveBeenSet(), 1);

  const json doc = schedule();
  ASSERT_TRUE(doc.is_object()) << doc;
  const json& list = doc["notifications"];
  // Pages are released on a schedule on a new install: no week reminder, and no batches in
  // the shipped theme.
  ASSERT_EQ(list.size(), 1U) << doc;
  EXPECT_EQ(list[0]["category"], "FinishColoring");
  EXPECT_EQ(list[0]["title"], "Coloring Book");
  EXPECT_EQ(list[0]["body"], "Do you want to finish your drawing?");
  // The delay is cut to whole seconds, so the moment lies within a second before the day.
  const int64_t day = firstStartMs() + 24 * 3600 * 1000;
  const int64_t at = list[0]["fireAtMs"].get<int64_t>();
  EXPECT_LE(at, day);
  EXPECT_GT(at, day - 1000);

  // The next run's pause replaces the set rather than adding to it.
  const int64_t firstId = list[0]["id"].get<int64_t>();
  const AppResult again = app("--headless --screen 540x960 --script " + script);
  ASSERT_EQ(again.exitCode, 0) << again.output;
  const json next = schedule();
  ASSERT_EQ(next["notifications"].size(), 1U) << next;
  EXPECT_GT(next["notifications"][0]["id"].get<int64_t>(), firstId);
  EXPECT_EQ(notificationsHaveBeenSet(), 1);
}

TEST_F(NotificationsSessionTest, WhatFellDueWhileTheAppWasClosedIsShownOnceAtTheStart) {
  fs::create_directories(dir / "data");
  std::ofstream(path("data/notifications.json")) << R"({"nextId": 5, "notifications": [
    {"id":1,"fireAtMs":1000,"title":"Coloring Book","body":"old","category":"FinishColoring"},
    {"id":2,"fireAtMs":3000,"title":"Coloring Book","body":"newer","category":"FinishColoring"},
    {"id":3,"fireAtMs":2000,"title":"Coloring Book","body":"pages","category":"NewContent"},
    {"id":4,"fireAtMs":4102444800000,"title":"Coloring Book","body":"later","category":"NewContent"}
  ]})";
  const std::string script = writeScript("frames 10\n");
  const AppResult run = app("--headless --screen 540x960 --script " + script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t newer =
      run.output.find("Notifications: shown \"Coloring Book\": newer [FinishColoring]");
  const size_t pages =
      run.output.find("Notifications: shown \"Coloring Book\": pages [NewContent]");
  ASSERT_NE(newer, std::string::npos) << run.output;
  ASSERT_NE(pages, std::string::npos) << run.output;
  EXPECT_LT(newer, pages);
  EXPECT_EQ(run.output.find(": old ["), std::string::npos);
  // Headless, the desktop's service is left alone.
  EXPECT_EQ(run.output.find("not on the desktop"), std::string::npos);
  const json doc = schedule();
  ASSERT_EQ(doc["notifications"].size(), 1U) << doc;
  EXPECT_EQ(doc["notifications"][0]["body"], "later");
}

}  // namespace
}  // namespace cb
