#include "platform/io/preferences.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include "temp_dir.h"

#include <filesystem>
#include <random>

#include "platform/core/log.h"
#include "platform/io/files.h"

namespace cb {
namespace {
namespace fs = std::filesystem;

struct PrefsDir : TempDir {
  PrefsDir() : TempDir("cb-prefs") {}
  std::string store() const { return path + "/preferences.sqlite"; }
};

std::vector<std::string> brokenCopies(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("preferences.sqlite.broken-")) out.push_back(e.path().string());
  }
  return out;
}

}  // namespace

TEST(Preferences, ValuesSurviveReopening) {
  PrefsDir d;
  {
    Preferences p(d.store());
    p.setInt("SessionNr", 41);
    p.setInt("SessionNr", 42);
    p.setInt("negative", -7);
    p.setFloat("avgFPS", 0.1f);
    p.setString("savingdatapath", "/data/é/ü");
    p.setString("empty", "");
    EXPECT_TRUE(p.save());
  }
  Preferences p(d.store());
  EXPECT_EQ(p.getInt("SessionNr"), 42);
  EXPECT_EQ(p.getInt("negative"), -7);
  EXPECT_EQ(p.getFloat("avgFPS"), 0.1f);
  EXPECT_EQ(p.getString("savingdatapath"), "/data/é/ü");
  EXPECT_TRUE(p.hasKey("empty"));
  EXPECT_EQ(p.getString("empty", "fallback"), "");
}

TEST(Preferences, MissingOrWrongTypeAnswersTheFallback) {
  PrefsDir d;
  Preferences p(d.store());
  p.setInt("i", 1);
  p.setFloat("f", 2.5f);
  p.setString("s", "3");
  EXPECT_EQ(p.getInt("none", 9), 9);
  EXPECT_EQ(p.getInt("f", 9), 9);
  EXPECT_EQ(p.getInt("s", 9), 9);
  EXPECT_EQ(p.getFloat("i", 9), 9.0f);
  EXPECT_EQ(p.getFloat("s"), 0.0f);
  EXPECT_EQ(p.getString("i", "x"), "x");
  EXPECT_EQ(p.getString("f"), "");
  // Setting another type replaces the value and its type.
  p.setString("i", "now text");
  EXPECT_EQ(p.getInt("i", -1), -1);
  EXPECT_EQ(p.getString("i"), "now text");
}

TEST(Preferences, DeletesAreSavedToo) {
  PrefsDir d;
  {
    Preferences p(d.store());
    p.setInt("a", 1);
    p.setInt("b", 2);
    p.setInt("c", 3);
    ASSERT_TRUE(p.save());
    p.deleteKey("a");
    p.deleteKey("never there");
    EXPECT_FALSE(p.hasKey("a"));
    ASSERT_TRUE(p.save());
  }
  {
    Preferences p(d.store());
    EXPECT_FALSE(p.hasKey("a"));
    EXPECT_EQ(p.getInt("b"), 2);
    p.deleteAll();
    p.setInt("after", 5);
    EXPECT_FALSE(p.hasKey("b"));
    ASSERT_TRUE(p.save());
  }
  Preferences p(d.store());
  EXPECT_FALSE(p.hasKey("b"));
  EXPECT_FALSE(p.hasKey("c"));
  EXPECT_EQ(p.getInt("after"), 5);
}

TEST(Preferences, ClosingSavesWhatIsPending) {
  PrefsDir d;
  { Preferences(d.store()).setInt("isNotFirstSession", 1); }
  EXPECT_EQ(Preferences(d.store()).getInt("isNotFirstSession"), 1);
}

// A writer killed at any moment leaves every key at its last saved value or the one before,
// and the file opens cleanly.
TEST(Preferences, KilledWriterLeavesLastOrPreviousSave) {
  PrefsDir d;
  std::mt19937 rng(std::random_device{}());
  const char* keys[] = {"SessionNr", "avgFPS", "counter", "history"};
  int lastKnown = 0;  // what the previous round left
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      Preferences p(d.store());
      for (int i = p.getInt("SessionNr") + 1;; ++i) {
        p.setInt("SessionNr", i);
        p.setFloat("avgFPS", static_cast<float>(i));
        p.setInt("counter", i);
        // Long enough to span several database pages.
        p.setString("history", std::string(3000 + i % 500, 'x') + std::to_string(i));
        if (!p.save()) ::_exit(3);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(fds[1]);
    const int wanted = std::uniform_int_distribution<int>(1, 60)(rng);
    int reported = lastKnown, got = 0, value = 0;
    while (got < wanted && ::read(fds[0], &value, sizeof value) == sizeof value) {
      reported = value;
      ++got;
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << WEXITSTATUS(status);
    while (::read(fds[0], &value, sizeof value) == sizeof value)
      reported = value;
    ::close(fds[0]);

    LogCapture logs;
    Preferences p(d.store());
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front().text;
    ASSERT_TRUE(p.isPersistent());
    const int v = p.getInt("SessionNr");
    EXPECT_TRUE(v == reported || v == reported + 1) << v << " after " << reported;
    EXPECT_EQ(p.getFloat("avgFPS"), static_cast<float>(v));
    EXPECT_EQ(p.getInt("counter"), v);
    const std::string history = p.getString("history");
    EXPECT_TRUE(history == std::string(3000 + v % 500, 'x') + std::to_string(v))
        << history.size() << " characters, ending "
        << history.substr(history.size() - std::min<size_t>(history.size(), 8));
    for (const char* k : keys)
      EXPECT_TRUE(p.hasKey(k) || v == 0) << k;
    lastKnown = v;
  }
  EXPECT_TRUE(brokenCopies(d.path).empty());
}

TEST(Preferences, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  PrefsDir d;
  const std::string junk = "this is not a database, but it is the user's file";
  ASSERT_TRUE(writeFileAtomic(d.store(), std::string_view(junk)));
  LogCapture logs;
  {
    Preferences p(d.store());
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("Preferences: cannot open"));
    EXPECT_TRUE(p.isPersistent());
    EXPECT_FALSE(p.hasKey("x"));
    p.setInt("x", 1);
    EXPECT_TRUE(p.save());
  }
  const auto kept = brokenCopies(d.path);
  ASSERT_EQ(kept.size(), 1u);
  const auto bytes = readFile(kept[0]);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), junk);
  EXPECT_EQ(Preferences(d.store()).getInt("x"), 1);

  // A database cut short is damaged too: keep only its first half.
  const auto whole = readFile(d.store());
  ASSERT_TRUE(whole);
  ASSERT_TRUE(writeFileAtomic(d.store(), std::span(whole->data(), whole->size() / 2)));
  logs.clear();
  EXPECT_FALSE(Preferences(d.store()).hasKey("x"));
  EXPECT_EQ(brokenCopies(d.path).size(), 2u);
}

TEST(Preferences, UnopenableStoreWorksInMemory) {
  PrefsDir d;
  fs::create_directories(d.store());  // a folder where the file should be
  LogCapture logs;
  Preferences p(d.store());
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_FALSE(p.isPersistent());
  p.setString("k", "v");
  EXPECT_EQ(p.getString("k"), "v");
  EXPECT_FALSE(p.save());
  EXPECT_TRUE(fs::is_directory(d.store()));  // left alone
}

TEST(Preferences, AppStoreLivesInTheDataDirectory) {
  PrefsDir d;
  setDataDirectory(d.path + "/first");
  preferences().setInt("NotificationsHaveBeenSet", 1);
  EXPECT_TRUE(preferences().save());
  EXPECT_TRUE(fileExists(d.path + "/first/preferences.sqlite"));

  setDataDirectory(d.path + "/second");
  EXPECT_FALSE(preferences().hasKey("NotificationsHaveBeenSet"));
  setDataDirectory(d.path + "/first");
  EXPECT_EQ(preferences().getInt("NotificationsHaveBeenSet"), 1);
  setDataDirectory("");
}

}  // namespace cb
