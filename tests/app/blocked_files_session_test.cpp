// Starts that meet files which block: a remote-settings URL naming a named pipe, and a
// preferences store that another process keeps locked.
#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

#include "app/app_runner.h"

namespace cb {
namespace {

// Runs that hang end at the launcher's timeout (exit code 124) instead of holding up the suite.
constexpr const char* kTimeout = "timeout -k 10 100";

TEST_F(AppRunTest, ARemoteSettingsUrlNamingAPipeHoldsUpNeitherTheStartNorTheEnd) {
  const std::string fifo = path("settings-fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    Preferences prefs(path("data/preferences.sqlite"));
    prefs.setString("RemoteSettingsUrl", "file://" + fifo);
    ASSERT_TRUE(prefs.save());
  }
  const std::string script =
      writeScript("until RemoteConfig: fetch failed\nuntil canvas is ready\nquit\n");
  // The URL stays stored: the next start meets the pipe again.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first start" : "next start");
    const AppResult r =
        app("--headless --screen 540x960 --page heart1 --script " + quoted(script), kTimeout);
    ASSERT_EQ(r.exitCode, 0) << (r.exitCode == 124 ? "hung; " : "") << r.output;
    EXPECT_NE(r.output.find("not a regular file: " + fifo), std::string::npos) << r.output;
  }
}

// The gap size chosen, and the session counter, while another process holds the store locked
// for the whole run wait beside the store and reach it at the next start.
TEST_F(AppRunTest, SettingsChangedWhileTheStoreIsLockedReachItAtTheNextStart) {
  const std::string store = path("data/preferences.sqlite");
  const std::string pending = Preferences::pendingPathFor(store);
  std::unique_ptr<sqlite3, void (*)(sqlite3*)> other(nullptr, [](sqlite3* db) {
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  });
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    other.reset(db);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE; DELETE FROM prefs WHERE key = 'none';", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
  }
  const std::string gap = writeScript(
      "until canvas is ready\npress FillButton\nframes 10\npress Gap4\nframes 2\nquit\n");
  const AppResult locked =
      app("--headless --screen 540x960 --page heart1 --script " + quoted(gap), kTimeout);
  ASSERT_EQ(locked.exitCode, 0) << locked.output;
  EXPECT_NE(locked.output.find("FillDrawer: gap size 4"), std::string::npos) << locked.output;
  EXPECT_NE(locked.output.find("database is locked"), std::string::npos) << locked.output;
  EXPECT_TRUE(fileExists(pending)) << locked.output;
  other.reset();

  const std::string quit = writeScript("until canvas is ready\nquit\n", "quit.txt");
  const AppResult next =
      app("--headless --screen 540x960 --page heart1 --script " + quoted(quit), kTimeout);
  ASSERT_EQ(next.exitCode, 0) << next.output;
  EXPECT_FALSE(fileExists(pending)) << next.output;
  Preferences prefs(store);
  EXPECT_EQ(prefs.getInt("FillGapSize"), 4);
  EXPECT_EQ(prefs.getInt("SessionNr"), 2);
}

}  // namespace
}  // namespace cb
