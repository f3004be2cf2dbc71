#include "services/remote_settings.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "temp_dir.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "platform/core/app_version.h"
#include "platform/core/local_time.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/net/http.h"
#include "platform/net/remote_config.h"
#include "services/services_start_up.h"
#include "storage/app_settings.h"
#include "storage/persistive_settings.h"

namespace cb {
namespace {

using namespace std::chrono;

// Answers every request at once with what `answer` gives, or holds it until released.
struct FakeHttp : HttpClient {
  // Must be set before an unheld request, since calling an empty std::function throws. SetUp
  // installs one that gives an empty JSON object.
  std::function<HttpResponse(const std::string&)> answer;
  bool hold = false;
  std::vector<Done> held;
  int requests = 0;

  // The count goes up before the hold check, so held requests count too. An unheld request calls
  // done before get returns, so the caller meets its answer on its own stack.
  void get(std::string url, Done done) override {
    ++requests;
    if (hold) {
      // The callback is kept so that the test can finish the request later by calling it with a
      // response of its choice.
      held.push_back(std::move(done));
      return;
    }
    done(answer(url));
  }
};

HttpResponse ok(std::string body) {
  HttpResponse r;
  r.completed = true;
  r.status = 200;
  r.body = std::move(body);
  return r;
}

// A completed response with an error code is still an answer from the server, unlike one that
// carries only an error text. The retry time is given in seconds.
HttpResponse status(long code, std::optional<long> retryAfter = std::nullopt) {
  HttpResponse r;
  r.completed = true;
  r.status = code;
  r.retryAfterSeconds = retryAfter;
  return r;
}

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeTempDir("cb-remote");
    setDataDirectory(dir_);
    setFakeNow(sys_days(2018y / 9 / 2) + 10h);
    setTimeZone("UTC0");
    AppSettings::versionCode = -1;
    http_ = std::make_shared<FakeHttp>();
    http_->answer = [](const std::string&) { return ok("{}"); };
    useService("https://config.invalid/settings.json");
    world_ = std::make_unique<World>();
  }
  void TearDown() override {
    world_.reset();
    setRemoteConfig(nullptr);
    overrideAppVersion("");
    AppSettings::versionCode = -1;
    setFakeNow(std::nullopt);
    setTimeZone("");
    setDataDirectory("");
    std::filesystem::remove_all(dir_);
  }

  // Each call makes a new RemoteConfig over the same cache file, so a second call stands for a new
  // run that finds what the last one stored. Without a client argument the fake one is used.
  void useService(const std::string& url, std::shared_ptr<HttpClient> http = nullptr) {
    service_ = std::make_shared<RemoteConfig>(url, http ? http : http_, cachePath());
    setRemoteConfig(service_);
  }
  std::string cachePath() const { return dir_ + "/remote_settings.json"; }

  // The app's start: the remote settings and the services' start-up, then a few frames.
  RemoteSettings* startApp(int frames = 3) {
    // RemoteSettings is made before the services' start-up, so it exists when the start is
    // announced. The opposite order has its own test below.
    RemoteSettings* rs = RemoteSettings::Instance();
    ServicesStartUp::Instance();
    steps(frames);
    return rs;
  }
  void steps(int frames) {
    for (int i = 0; i < frames; ++i)
      world_->stepFixed();
  }
  const RemoteDefinitions& live() const { return RemoteSettings::Settings(); }

  std::string dir_;
  std::shared_ptr<FakeHttp> http_;
  std::shared_ptr<RemoteConfig> service_;
  std::unique_ptr<World> world_;
};

TEST_F(RemoteSettingsTest, DefaultsOfEveryKey) {
  // A fresh record is read directly, with no fetch or frame involved, so these are the values that
  // hold for a key until an answer or the beta values replace it.
  const RemoteDefinitions d;
  EXPECT_EQ(d.start_delay, 2);
  EXPECT_EQ(d.start_freq, 2);
  EXPECT_EQ(d.min_seconds_before_first_promoscreen, 240);
  EXPECT_EQ(d.min_seconds_between_promoscreens, 180);
  EXPECT_EQ(d.min_memory_for_review, 1000);
  EXPECT_EQ(d.seconds_before_first_video_ad, 90);
  EXPECT_EQ(d.seconds_between_interstitials, 30);
  EXPECT_EQ(d.interstitial_mode, "before");
  EXPECT_EQ(d.analytics_mode, "max");
  EXPECT_EQ(d.popup_at_start, "none");
  EXPECT_EQ(d.popup_at_back_to_index, "Review");
  EXPECT_EQ(d.popup_at_app_close, "SpecificApp");
  EXPECT_TRUE(d.save_as_raw && d.use_categories && d.use_scheduled_release_of_pages);
  // Only the two ends of the field list are checked, which catches a key added before the first or
  // after the last.
  EXPECT_EQ(RemoteDefinitions::fields().front().key, "start_delay");
  EXPECT_EQ(RemoteDefinitions::fields().back().key, "use_scheduled_release_of_pages");
}

TEST_F(RemoteSettingsTest, BeforeTheServicesStartNothingIsFetched) {
  RemoteSettings* rs = RemoteSettings::Instance();
  // Both ways of asking, the direct call and the focus event, are tried while ServicesStartUp has
  // not been created.
  rs->FetchDataAsync();
  rs->onApplicationFocus(true);
  steps(3);
  EXPECT_EQ(http_->requests, 0);
  EXPECT_EQ(live(), RemoteDefinitions{});
  EXPECT_FALSE(rs->IsDataRetrieved);
}

TEST_F(RemoteSettingsTest, WithoutAUrlTheServicesNeverStartAndDefaultsHold) {
  useService("");
  // Even a cached answer from an earlier run stays unused.
  ASSERT_TRUE(writeFileAtomic(cachePath(),
                              std::string_view(R"({"fetchTime":1,"values":{"start_delay":7}})")));
  // The config is made again now that the cache file exists, so the object under test had the
  // chance to find it.
  useService("");
  int announced = 0;
  const auto id = ServicesStartUp::OnServicesInitialized().add([&] { ++announced; });
  // Thirty frames instead of the usual three leave room for a late start to show itself.
  RemoteSettings* rs = startApp(30);
  ServicesStartUp::OnServicesInitialized().remove(id);
  EXPECT_FALSE(ServicesStartUp::IsServicesInitialized());
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(http_->requests, 0);
  EXPECT_EQ(live().start_delay, 2);
  EXPECT_FALSE(rs->IsDataRetrieved);
}

TEST_F(RemoteSettingsTest, AFetchedAnswerIsAppliedByExactKey) {
  http_->answer = [](const std::string&) {
    return ok(R"({"start_delay": 5, "popup_at_start": "Review,SpecificApp",
                  "save_as_raw": false, "Start_Freq": 9, "START_FREQ": 9, "start_freq ": 9,
                  "unknown_key": "x"})");
  };
  // The listener is added before the start so that it can't miss the announcement. It holds a
  // reference to a local variable and is removed as soon as the frames have run.
  int announced = 0;
  const auto id = ServicesStartUp::OnServicesInitialized().add([&] { ++announced; });
  RemoteSettings* rs = startApp();
  ServicesStartUp::OnServicesInitialized().remove(id);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(http_->requests, 1);
  EXPECT_TRUE(rs->IsDataRetrieved);
  EXPECT_EQ(live().start_delay, 5);
  EXPECT_EQ(live().popup_at_start, "Review,SpecificApp");
  EXPECT_FALSE(live().save_as_raw);
  // Keys that differ in case or spacing, and keys the server lacks, keep their defaults.
  EXPECT_EQ(live().start_freq, 2);
  EXPECT_EQ(live().min_seconds_between_promoscreens, 180);
  EXPECT_EQ(live().interstitial_mode, "before");
  // The catalogue switches read the live record.
  EXPECT_TRUE(PersistiveSettings::remote().useScheduledRelease);
}

TEST_F(RemoteSettingsTest, ValuesOfTheWrongTypeChangeNothingAndAreLogged) {
  // Each bad value misses its field's type in its own way: text or a fraction for a whole number,
  // a number for a switch, a number, null or a list for text. The row of twenty nines is beyond
  // the 64-bit range, so it can't be stored as an integer either. One bad value does not spoil the
  // rest, as use_categories still arrives.
  http_->answer = [](const std::string&) {
    return ok(R"({"start_delay": "5", "start_freq": 2.5, "save_as_raw": 0,
                  "interstitial_mode": 3, "analytics_mode": null, "popup_at_start": ["a"],
                  "min_memory_for_review": 99999999999999999999, "use_categories": false})");
  };
  LogCapture logs;
  startApp();
  EXPECT_EQ(live().start_delay, 2);
  EXPECT_EQ(live().start_freq, 2);
  EXPECT_TRUE(live().save_as_raw);
  EXPECT_EQ(live().interstitial_mode, "before");
  EXPECT_EQ(live().analytics_mode, "max");
  EXPECT_EQ(live().popup_at_start, "none");
  EXPECT_EQ(live().min_memory_for_review, 1000);
  EXPECT_FALSE(live().use_categories);  // the one value of the right type
  EXPECT_FALSE(PersistiveSettings::remote().useCategories);
  // Each of the seven refused keys must be named in the log, so one general warning would not be
  // enough.
  for (const char* key : {"start_delay", "start_freq", "save_as_raw", "interstitial_mode",
                          "analytics_mode", "popup_at_start", "min_memory_for_review"}) {
    EXPECT_TRUE(logs.contains(std::string("RemoteSettings: ") + key + " is not")) << key;
  }
}

TEST_F(RemoteSettingsTest, FailedFetchesChangeNothing) {
  struct Case {
    const char* name;
    HttpResponse response;
  };
  // Only the error text is set here, so this response stands for a request that never got a status
  // from a server.
  HttpResponse unreachable;
  unreachable.error = "could not connect";
  // Two of the bodies hold a 5 that a lenient parser could pick up: the plain text and the object
  // without its closing brace. The live value must stay at 4 in both cases.
  const Case cases[] = {
      {"not JSON", ok("start_delay=5")},
      {"an array", ok("[1, 2]")},
      {"a string", ok(R"("start_delay")")},
      {"empty", ok("")},
      {"cut off", ok(R"({"start_delay": 5)")},
      {"server error", status(500)},
      {"unreachable", unreachable},
  };
  // A good answer first, so the cache and the live record have something to keep.
  http_->answer = [](const std::string&) { return ok(R"({"start_delay": 4})"); };
  RemoteSettings* rs = startApp();
  ASSERT_EQ(live().start_delay, 4);
  // The cache file's bytes are kept so that each failure can be compared with them; a failed fetch
  // must not rewrite the file.
  const auto cached = readFile(cachePath());
  ASSERT_TRUE(cached);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps the log lines of an earlier failure from satisfying the
    // checks of the next.
    LogCapture logs;
    http_->answer = [&](const std::string&) { return c.response; };
    rs->onApplicationFocus(true);
    steps(2);
    EXPECT_TRUE(logs.has("RemoteSettings: fetch faulted"));
    EXPECT_TRUE(logs.has("RemoteSettings: fetch failed"));
    EXPECT_TRUE(logs.contains("RemoteConfig: fetch failed"));
    EXPECT_EQ(live().start_delay, 4);
    EXPECT_EQ(readFile(cachePath()), cached);
  }
}

TEST_F(RemoteSettingsTest, AThrottledFetchWaitsForItsEndTime) {
  // The end time is the clock plus the retry seconds: 10:00:00 and 120 seconds give 10:02:00.
  http_->answer = [](const std::string&) { return status(429, 120); };
  LogCapture logs;
  RemoteSettings* rs = startApp();
  EXPECT_TRUE(logs.has("RemoteSettings: fetch throttled until 2018-09-02 10:02:00"));
  EXPECT_EQ(service_->info().lastFetchFailureReason, FetchFailureReason::Throttled);
  // Asking again before the end time does not reach the server.
  rs->onApplicationFocus(true);
  steps(2);
  // The second attempt is logged as throttled, giving two log lines, while the request count stays
  // at one because it was refused on this side.
  EXPECT_EQ(http_->requests, 1);
  EXPECT_EQ(logs.count("RemoteSettings: fetch throttled until"), 2u);

  http_->answer = [](const std::string&) { return ok(R"({"start_delay": 6})"); };
  // At 121 seconds the clock is one second past the end time, so this attempt goes out as the
  // second request.
  setFakeNow(sys_days(2018y / 9 / 2) + 10h + 121s);
  rs->onApplicationFocus(true);
  steps(2);
  EXPECT_EQ(http_->requests, 2);
  EXPECT_EQ(live().start_delay, 6);
  EXPECT_FALSE(logs.contains("is not"));
}

TEST_F(RemoteSettingsTest, AFetchAskedWhileOneIsUnderWayReportsPending) {
  // With the answer held back, the first fetch stays open for as long as the test needs.
  http_->hold = true;
  LogCapture logs;
  RemoteSettings* rs = startApp();
  ASSERT_EQ(http_->held.size(), 1u);
  rs->onApplicationFocus(true);
  steps(2);
  EXPECT_TRUE(logs.has("RemoteSettings: the last fetch is still pending"));
  EXPECT_EQ(http_->requests, 1);
  // Finishes the first request by hand. The value shows after further steps, and no second request
  // was needed for it.
  http_->held.front()(ok(R"({"start_delay": 3})"));
  steps(2);
  EXPECT_EQ(live().start_delay, 3);
  EXPECT_TRUE(rs->IsDataRetrieved);
}

TEST_F(RemoteSettingsTest, ATestBuildRunsWithTheBetaValuesAfterEveryFetch) {
  // The version has to be set before the start, because the first fetch already ends with the beta
  // values in the live record.
  overrideAppVersion("1.2.3");
  http_->answer = [](const std::string&) {
    return ok(R"({"start_delay": 5, "popup_at_start": "Review"})");
  };
  LogCapture logs;
  RemoteSettings* rs = startApp();
  const RemoteDefinitions beta = RemoteDefinitions::betaValues();
  EXPECT_EQ(live(), beta);
  // The 1 is neither the default of 2 nor the server's 5, so it can only come from the beta
  // values.
  EXPECT_EQ(live().start_delay, 1);
  EXPECT_EQ(live().min_seconds_before_first_promoscreen, 10);
  EXPECT_EQ(live().interstitial_mode, "both");
  EXPECT_EQ(live().popup_at_back_to_index, "Review,SpecificApp");
  EXPECT_TRUE(logs.has("REMOTEDEF: SET BETA VALUES!"));

  // A failed fetch ends with the beta values too, so the log line appears a second time.
  http_->answer = [](const std::string&) { return status(503); };
  rs->onApplicationFocus(true);
  steps(2);
  EXPECT_EQ(live(), beta);
  EXPECT_EQ(logs.count("REMOTEDEF: SET BETA VALUES!"), 2u);

  // A release build leaves the record alone.
  overrideAppVersion("1.2.4");
  // Called after the override, so that the version code is taken from the new version before the
  // record is asked for its beta values.
  AppSettings::SetCurrentBundleVersionCode();
  RemoteDefinitions record;
  record.SetBetaTestValues();
  EXPECT_EQ(record, RemoteDefinitions{});
}

TEST_F(RemoteSettingsTest, TheLastGoodAnswerIsAppliedAtTheNextStart) {
  http_->answer = [](const std::string&) { return ok(R"({"start_delay": 8})"); };
  startApp();
  ASSERT_EQ(live().start_delay, 8);

  // Next run: the server is down, the cached answer is applied when the services start.
  world_ = std::make_unique<World>();
  http_->answer = [](const std::string&) { return status(500); };
  // The new config shares the cache path with the first run, which is how the 8 gets across.
  useService("https://config.invalid/settings.json");
  RemoteSettings* rs = startApp();
  EXPECT_EQ(live().start_delay, 8);
  // The flag stays false although the 8 is live: it speaks of an answer fetched in this run, not
  // of a cached one.
  EXPECT_FALSE(rs->IsDataRetrieved);
}

TEST_F(RemoteSettingsTest, ACacheAgeAnswersFromTheLastFetch) {
  RemoteSettings::intervalHoursBetweenFetches() = 12;
  http_->answer = [](const std::string&) { return ok(R"({"start_delay": 8})"); };
  RemoteSettings* rs = startApp();
  setFakeNow(sys_days(2018y / 9 / 2) + 21h);
  rs->onApplicationFocus(true);
  steps(2);
  EXPECT_EQ(http_->requests, 1);
  setFakeNow(sys_days(2018y / 9 / 2) + 22h + 1s);
  rs->onApplicationFocus(true);
  steps(2);
  EXPECT_EQ(http_->requests, 2);
  EXPECT_EQ(live().start_delay, 8);
}

TEST_F(RemoteSettingsTest, ARemoteSettingsObjectMadeAfterTheNotificationStillStarts) {
  http_->answer = [](const std::string&) { return ok(R"({"start_delay": 5})"); };
  ServicesStartUp::Instance();
  steps(2);
  // Makes sure the announcement is already over, so the object made next can't be started by
  // hearing it and has to find out that it came before.
  ASSERT_TRUE(ServicesStartUp::hasAnnounced());
  RemoteSettings* rs = RemoteSettings::Instance();
  steps(2);
  EXPECT_TRUE(rs->IsDataRetrieved);
  EXPECT_EQ(live().start_delay, 5);
}

// The real client on a file:// URL: the answer arrives on the worker thread and is applied in
// a later frame on this one.
TEST_F(RemoteSettingsTest, ReadsAnAnswerFromAFileUrl) {
  const std::string answer = dir_ + "/answer.json";
  ASSERT_TRUE(writeFileAtomic(answer, std::string_view(R"({"seconds_between_interstitials": 45,
                                                           "puzzle_package_name": "com.example.p"})")));
  useService("file://" + answer, makeHttpClient());
  RemoteSettings* rs = startApp(1);
  // The worker thread needs real time, which the set clock does not give. The loop sleeps 10 ms
  // and steps one frame, up to 500 times, so it gives up after about five seconds.
  for (int i = 0; i < 500 && !rs->IsDataRetrieved; ++i) {
    std::this_thread::sleep_for(10ms);
    steps(1);
  }
  ASSERT_TRUE(rs->IsDataRetrieved);
  EXPECT_EQ(live().seconds_between_interstitials, 45);
  EXPECT_EQ(live().puzzle_package_name, "com.example.p");
  EXPECT_TRUE(fileExists(cachePath()));

  // A file that is not there is a failed fetch.
  LogCapture logs;
  std::filesystem::remove(answer);
  rs->onApplicationFocus(true);
  // The wait is on the log line, because IsDataRetrieved is already true from the first fetch and
  // would end the loop at once.
  for (int i = 0; i < 500 && !logs.has("RemoteSettings: fetch failed"); ++i) {
    std::this_thread::sleep_for(10ms);
    steps(1);
  }
  EXPECT_TRUE(logs.has("RemoteSettings: fetch failed"));
  EXPECT_EQ(live().seconds_between_interstitials, 45);
}

}  // namespace
}  // namespace cb
