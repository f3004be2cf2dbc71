/*
 * Keeps the facts about this install and its use in the preferences: session number, first start,
 * install date and build, and the page counts. It also derives a version code from the version
 * text. OnAppStart is meant to run once per start, as each call counts a session. The getters read
 * the preferences anew; only the version code is held in memory.
 */
#include "storage/app_settings.h"

#include <charconv>
#include <cstdint>

#include "platform/core/app_version.h"
#include "platform/core/log.h"
#include "platform/io/preferences.h"
#include "storage/date_time_util.h"
#include "storage/day_tool.h"

namespace cb {
namespace {

// Stored values are found by these keys, so renaming one loses what existing installs have saved
// under it.
constexpr const char* kSessionNr = "SessionNr";
constexpr const char* kTimeFirstStartUp = "TimeFirstStartUp";
constexpr const char* kBuildVersionFirstInstall = "BuildVersionFirstInstall";
constexpr const char* kAppInstallDate = "AppInstallDate";
constexpr const char* kPagesStarted = "TotalColoringPagesStarted";
constexpr const char* kPagesFinished = "TotalColoringPagesFinished";

// The build numbers recorded for installs: a fresh one, and one older than the key.
constexpr int kFreshInstallBuild = 11;
constexpr int kOlderInstallBuild = 1;

}  // namespace

void AppSettings::OnAppStart() {
  Preferences& prefs = preferences();
  // The first start is recorded before the build information, which asks for the days since that
  // start. The session then counts up: no key gives 1, a stored 4 gives 5.
  if (prefs.getString(kTimeFirstStartUp).empty()) setTimeFirstStartUpDateFormat(systemNow());
  setSessionNumber(prefs.hasKey(kSessionNr) ? prefs.getInt(kSessionNr) + 1 : 1);
  SetBuildInformationFirstInstall();
  // The install facts must survive a crash later in this run.
  prefs.save();
  log(std::string("IsRunningAsBeta? ") + (IsRunningAsBeta() ? "True" : "False"));
}

int AppSettings::SessionNumber() {
  return preferences().getInt(kSessionNr, 1);
}
void AppSettings::setSessionNumber(int number) {
  preferences().setInt(kSessionNr, number);
}

int AppSettings::BuildVersionFirstInstall() {
  // Asking for the build may therefore write it; the result is a recorded number, not a default.
  if (!preferences().hasKey(kBuildVersionFirstInstall)) SetBuildInformationFirstInstall();
  return preferences().getInt(kBuildVersionFirstInstall);
}

void AppSettings::SetBuildInformationFirstInstall() {
  // Written once: later starts keep the date and build first recorded.
  if (preferences().hasKey(kBuildVersionFirstInstall)) return;
  setAppInstallDate(DateTimeUtil::DateTimeString(systemNow()));
  // Without the key, a first start on an earlier day means the app was there before the key was,
  // which records 1; a first start today records 11.
  const bool olderInstall = DayTool::Instance()->NumberOfDaysSinceFirstStart() > 0;
  preferences().setInt(kBuildVersionFirstInstall,
                       olderInstall ? kOlderInstallBuild : kFreshInstallBuild);
}

std::string AppSettings::AppInstallDate() {
  return preferences().getString(kAppInstallDate);
}
void AppSettings::setAppInstallDate(std::string_view text) {
  preferences().setString(kAppInstallDate, text);
}

// Empty both when nothing is stored and when the text can't be read; only the second is logged.
std::optional<SystemTime> AppSettings::TimeFirstStartUpDateFormat() {
  const std::string text = preferences().getString(kTimeFirstStartUp);
  if (text.empty()) return std::nullopt;
  auto moment = DateTimeUtil::FromBinaryText(text);
  if (!moment) logWarning("AppSettings: unreadable " + std::string(kTimeFirstStartUp) + " " + text);
  return moment;
}

void AppSettings::setTimeFirstStartUpDateFormat(SystemTime moment) {
  preferences().setString(kTimeFirstStartUp, std::to_string(DateTimeUtil::ToBinaryLocal(moment)));
}

int AppSettings::TotalColoringPagesStarted() {
  return preferences().getInt(kPagesStarted, 0);
}
void AppSettings::setTotalColoringPagesStarted(int count) {
  preferences().setInt(kPagesStarted, count);
}
int AppSettings::TotalColoringPagesFinished() {
  return preferences().getInt(kPagesFinished, 0);
}
void AppSettings::setTotalColoringPagesFinished(int count) {
  preferences().setInt(kPagesFinished, count);
}

// Joins the digits and drops the rest: "1.4.2" becomes 142. Text without digits gives 0, and so
// does a number too large for 32 bits, which from_chars reports as an error.
int AppSettings::versionCodeFromText(std::string_view version) {
  std::string digits;
  for (char c : version)
    if (c >= '0' && c <= '9') digits += c;
  int32_t code = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, code);
  if (digits.empty() || ec != std::errc() || ptr != end) return 0;
  return code;
}

void AppSettings::SetCurrentBundleVersionCode() {
  versionCode = versionCodeFromText(appVersion());
}

int AppSettings::GetCurrentVersionCode() {
  // A positive code is kept; 0 counts as not yet known and is worked out again at the next call.
  if (versionCode <= 0) SetCurrentBundleVersionCode();
  return versionCode;
}

bool AppSettings::IsRunningAsBeta() {
  // An odd code means beta: 143 is one, 142 is not. Unreadable version text gives 0 and so counts
  // as no beta.
  return GetCurrentVersionCode() % 2 != 0;
}

}  // namespace cb
