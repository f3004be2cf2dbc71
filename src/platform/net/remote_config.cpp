#include "platform/net/remote_config.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/io/file_writer.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"

namespace cb {
namespace {

using Json = nlohmann::json;
using namespace std::chrono;

constexpr seconds kLongestThrottle{86'400};

RemoteValue toValue(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return j.get<int64_t>();
    // The parser gives non-negative integers this type, so 5 arrives here and is stored as a
    // signed 5. 9223372036854775808 is one above INT64_MAX and becomes a double, which getLong()
    // does not return.
    case Json::value_t::number_unsigned: {
      const uint64_t u = j.get<uint64_t>();
      if (u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(u);
      return static_cast<double>(u);
    }
    case Json::value_t::number_float:
      return j.get<double>();
    case Json::value_t::string:
      return j.get<std::string>();
    // The key is kept without a usable value: hasKey() says true while the typed reads give
    // nothing.
    default:
      return std::monostate{};
  }
}

Json toJson(const RemoteValue& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using T = std::decay_t<decltype(x)>;
        // Arrays and objects were already reduced to monostate, so the cache holds null for them,
        // which loads as monostate again.
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return x;
        }
      },
      v);
}

int64_t millisOf(SystemTime t) {
  return duration_cast<milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::optional<std::map<std::string, RemoteValue, std::less<>>> RemoteConfig::parseAnswer(
    std::string_view text, std::string* error) {
  // Values are flat; a deeply nested answer is refused rather than kept.
  bool tooDeep = false;
  // Once set, tooDeep stays set, so everything parsed after that point is rejected as well.
  const auto limit = [&](int depth, Json::parse_event_t, Json&) {
    if (depth > 32) tooDeep = true;
    return !tooDeep;
  };
  Json j = Json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
  // Tested before the discarded check, so the reason names the depth rather than "not JSON".
  if (tooDeep) {
    if (error) *error = "nested too deeply";
    return std::nullopt;
  }
  if (j.is_discarded()) {
    if (error) *error = "not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  Values out;
  for (auto it = j.begin(); it != j.end(); ++it)
    out.emplace(it.key(), toValue(it.value()));
  return out;
}

// Takes no lock, as no other thread can have the object yet. A missing cache is passed over
// silently; an oversized, unreadable or damaged one is logged, and the active set stays empty.
RemoteConfig::RemoteConfig(std::string url, std::shared_ptr<HttpClient> http, std::string cachePath)
    : url_(std::move(url)), http_(std::move(http)), cachePath_(std::move(cachePath)) {
  if (cachePath_.empty() || !fileExists(cachePath_)) return;
  std::string error;
  auto in = FileInputStream::open(cachePath_, &error);
  // The cache holds what one answer held: a larger file is not ours to read whole at start.
  if (in && in->size() > kMaxHttpAnswerBytes) {
    logWarning("RemoteConfig: ignoring the cache " + cachePath_ + ": " +
               std::to_string(in->size()) + " bytes, more than the " +
               std::to_string(kMaxHttpAnswerBytes) + " an answer may have");
    return;
  }
  const auto bytes = in ? in->readAll(&error) : std::nullopt;
  if (!bytes) {
    logWarning("RemoteConfig: cannot read the cache " + cachePath_ + ": " + error);
    return;
  }
  const Json j = Json::parse(bytes->begin(), bytes->end(), nullptr, false);
  // Every shape is checked before use: parsing here reports errors without exceptions, but get()
  // on a wrong type would throw, and [] on a const object needs the key to exist.
  if (j.is_discarded() || !j.is_object() || !j.contains("values") || !j["values"].is_object() ||
      !j.contains("fetchTime") || !j["fetchTime"].is_number_integer()) {
    logWarning("RemoteConfig: ignoring a damaged cache " + cachePath_);
    return;
  }
  for (auto it = j["values"].begin(); it != j["values"].end(); ++it)
    active_.emplace(it.key(), toValue(it.value()));
  // Restoring the time lets fetch() count the cached answer as fresh after a restart and skip the
  // transfer.
  info_.fetchTime = SystemTime(
      duration_cast<system_clock::duration>(milliseconds(j["fetchTime"].get<int64_t>())));
}

std::vector<std::string> RemoteConfig::keys() const {
  std::lock_guard guard(lock_);
  std::vector<std::string> out;
  out.reserve(active_.size());
  for (const auto& [k, v] : active_)
    out.push_back(k);
  return out;
}

// The pointer leads into active_, which activate() replaces, so callers copy the value out before
// they release the lock.
const RemoteValue* RemoteConfig::find(std::string_view key) const {
  const auto it = active_.find(key);
  return it == active_.end() ? nullptr : &it->second;
}

bool RemoteConfig::hasKey(std::string_view key) const {
  std::lock_guard guard(lock_);
  return find(key) != nullptr;
}

// The match is strict: a value sent as 3.0 is held as a double and gives nothing here.
std::optional<int64_t> RemoteConfig::getLong(std::string_view key) const {
  std::lock_guard guard(lock_);
  const RemoteValue* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (const auto* i = std::get_if<int64_t>(v)) return *i;
  return std::nullopt;
}

std::optional<std::string> RemoteConfig::getString(std::string_view key) const {
  std::lock_guard guard(lock_);
  const RemoteValue* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  return std::nullopt;
}

std::optional<bool> RemoteConfig::getBool(std::string_view key) const {
  std::lock_guard guard(lock_);
  const RemoteValue* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (const auto* b = std::get_if<bool>(v)) return *b;
  return std::nullopt;
}

std::optional<double> RemoteConfig::getDouble(std::string_view key) const {
  std::lock_guard guard(lock_);
  const RemoteValue* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (const auto* d = std::get_if<double>(v)) return *d;
  // An integer 3 reads as 3.0; beyond 2^53 the conversion may round.
  if (const auto* i = std::get_if<int64_t>(v)) return static_cast<double>(*i);
  return std::nullopt;
}

RemoteConfigInfo RemoteConfig::info() const {
  std::lock_guard guard(lock_);
  return info_;
}

// Replaces the whole set, so keys missing from the new answer disappear. The cache was already
// written by finish(), so an answer never activated in this run still becomes active at the next
// start.
bool RemoteConfig::activate() {
  std::lock_guard guard(lock_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  // A moved-from optional still counts as filled; without the reset a second call would return
  // true and swap in leftover values.
  fetched_.reset();
  return true;
}

void RemoteConfig::fetch(std::chrono::hours cacheAge, FetchDone done) {
  RemoteConfigInfo now;
  FetchTaskEnd end = FetchTaskEnd::Completed;
  {
    std::unique_lock guard(lock_);
    const SystemTime t = systemNow();
    if (inFlight_) {
      RemoteConfigInfo pending = info_;
      pending.lastFetchStatus = LastFetchStatus::Pending;
      now = pending;
    } else if (!isConfigured() || !http_) {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Error;
      now = info_;
      end = FetchTaskEnd::Faulted;
    } else if (t < info_.throttledEndTime) {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      now = info_;
      end = FetchTaskEnd::Faulted;
    } else if (cacheAge.count() > 0 && info_.fetchTime != SystemTime{} &&
               t - info_.fetchTime < cacheAge) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      now = info_;
    } else {
      inFlight_ = true;
      info_.lastFetchStatus = LastFetchStatus::Pending;
      std::weak_ptr<RemoteConfig> self = weak_from_this();
      auto http = http_;
      const std::string url = url_;
      // Outside the lock: a fake client may answer at once.
      guard.unlock();
      http->get(url, [self, done = std::move(done)](const HttpResponse& r) {
        if (auto me = self.lock()) {
          me->finish(r, done);
        } else {
          done(FetchTaskEnd::Cancelled, RemoteConfigInfo{});
        }
      });
      return;
    }
  }
  done(end, now);
}

void RemoteConfig::finish(const HttpResponse& r, const FetchDone& done) {
  FetchTaskEnd end = FetchTaskEnd::Faulted;
  std::optional<Values> values;
  SystemTime fetchTime{};
  std::string problem;
  if (r.cancelled) {
    end = FetchTaskEnd::Cancelled;
  } else if (!r.completed) {
    problem = r.error;
  } else if (r.status == 429) {
    problem = "throttled";
  } else if (r.status < 200 || r.status > 299) {
    problem = "HTTP status " + std::to_string(r.status);
  } else {
    values = parseAnswer(r.body, &problem);
    if (values) {
      end = FetchTaskEnd::Completed;
      fetchTime = systemNow();
    } else {
      problem = "malformed answer (" + problem + ")";
    }
  }
  if (!problem.empty() && r.status != 429) logWarning("RemoteConfig: fetch failed: " + problem);

  RemoteConfigInfo snapshot;
  {
    std::lock_guard guard(lock_);
    inFlight_ = false;
    if (values) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      info_.lastFetchFailureReason = FetchFailureReason::Invalid;
      info_.fetchTime = fetchTime;
      fetched_ = *values;
    } else {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason =
          r.status == 429 ? FetchFailureReason::Throttled : FetchFailureReason::Error;
      if (r.status == 429) {
        seconds wait = kDefaultThrottle;
        if (r.retryAfterSeconds) wait = std::min(seconds(*r.retryAfterSeconds), kLongestThrottle);
        info_.throttledEndTime = systemNow() + duration_cast<system_clock::duration>(wait);
      }
    }
    snapshot = info_;
  }
  if (values) writeCache(*values, fetchTime);
  done(end, snapshot);
}

// The layout, "fetchTime" in milliseconds since the epoch beside an object "values", must match
// what the constructor checks, or the next start ignores the file.
void RemoteConfig::writeCache(const Values& values, SystemTime fetchTime) const {
  if (cachePath_.empty()) return;
  Json j;
  j["fetchTime"] = millisOf(fetchTime);
  // Made an object explicitly: with no values it would otherwise stay null, and the constructor
  // would call the cache damaged.
  Json& v = j["values"] = Json::object();
  for (const auto& [k, value] : values)
    v[k] = toJson(value);
  std::string error;
  if (!writeFileAtomic(cachePath_, j.dump(), &error))
    logWarning("RemoteConfig: cannot write the cache " + cachePath_ + ": " + error);
}

namespace {
std::mutex appClientLock;
std::shared_ptr<RemoteConfig> appClient;
}  // namespace

std::shared_ptr<RemoteConfig> remoteConfig() {
  // Held while the client is built, so callers racing on first use share one instance.
  std::lock_guard guard(appClientLock);
  if (!appClient) {
    appClient =
        std::make_shared<RemoteConfig>(preferences().getString("RemoteSettingsUrl"),
                                       makeHttpClient(), dataDirectory() + "/remote_settings.json");
  }
  return appClient;
}

// Code that already holds the earlier client keeps it; only later remoteConfig() calls get the new
// one.
void setRemoteConfig(std::shared_ptr<RemoteConfig> client) {
  std::lock_guard guard(appClientLock);
  appClient = std::move(client);
}

}  // namespace cb
