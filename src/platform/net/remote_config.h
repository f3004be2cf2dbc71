// The remote-configuration client: a JSON object of key-value pairs fetched from a URL (http,
// https or file), the last good answer cached in a file and active again at the next start.
//
// Fetched values wait until activate(); reads see the active ones. A fetch completes on the
// HTTP worker thread (or at once when it needs no transfer).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/local_time.h"
#include "platform/net/http.h"

namespace cb {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };  // Invalid: no failure
enum class FetchTaskEnd { Completed, Faulted, Cancelled };

struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Failure;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  SystemTime throttledEndTime{};
  SystemTime fetchTime{};  // of the answer the fetched values come from; epoch when none
};

// null, arrays and objects are kept as "other": no typed read accepts them.
using RemoteValue = std::variant<std::monostate, bool, int64_t, double, std::string>;

class RemoteConfig : public std::enable_shared_from_this<RemoteConfig> {
 public:
  using FetchDone = std::function<void(FetchTaskEnd, const RemoteConfigInfo&)>;

  // Throttled without a usable Retry-After: wait this long before asking again.
  static constexpr std::chrono::seconds kDefaultThrottle{300};

  // An empty url: not configured, every fetch fails. The cache file is read here.
  RemoteConfig(std::string url, std::shared_ptr<HttpClient> http, std::string cachePath);

  const std::string& url() const { return url_; }
  bool isConfigured() const { return !url_.empty(); }

  // The active keys, sorted, and typed reads of their values: nothing when the key is absent
  // or its value is not of that type (an integer reads as a double too).
  std::vector<std::string> keys() const;
  bool hasKey(std::string_view key) const;
  std::optional<int64_t> getLong(std::string_view key) const;
  std::optional<std::string> getString(std::string_view key) const;
  std::optional<bool> getBool(std::string_view key) const;
  std::optional<double> getDouble(std::string_view key) const;

  // Asks the server unless an answer younger than cacheAge is at hand. A fetch asked while one
  // is under way completes at once with the status pending.
  void fetch(std::chrono::hours cacheAge, FetchDone done);
  // Makes the fetched values the active ones; false when nothing new was fetched.
  bool activate();
  RemoteConfigInfo info() const;

  // A JSON object's pairs; nothing (and the reason) for anything else.
  static std::optional<std::map<std::string, RemoteValue, std::less<>>> parseAnswer(
      std::string_view text, std::string* error);

 private:
  using Values = std::map<std::string, RemoteValue, std::less<>>;
  void finish(const HttpResponse& response, const FetchDone& done);
  void writeCache(const Values& values, SystemTime fetchTime) const;
  const RemoteValue* find(std::string_view key) const;  // lock held

  std::string url_;
  std::shared_ptr<HttpClient> http_;
  std::string cachePath_;
  mutable std::mutex lock_;
  Values active_;
  std::optional<Values> fetched_;
  RemoteConfigInfo info_;
  bool inFlight_ = false;
};

// The app's client: the URL in the stored preference "RemoteSettingsUrl" (none by default),
// the cache "remote_settings.json" in the data directory. Made on first use.
std::shared_ptr<RemoteConfig> remoteConfig();
// Replaces the app's client (tests; nullptr makes a fresh one on next use).
void setRemoteConfig(std::shared_ptr<RemoteConfig> client);

}  // namespace cb
