#include "services/remote_settings.h"

#include <algorithm>
#include <chrono>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "services/services_start_up.h"
#include "storage/date_time_util.h"
#include "storage/persistive_settings.h"

namespace cb {
namespace {

template <class T>
constexpr const char* typeWord() {
  if constexpr (std::is_same_v<T, int64_t>) return "an integer";
  if constexpr (std::is_same_v<T, std::string>) return "a string";
  if constexpr (std::is_same_v<T, bool>) return "a boolean";
  return "a number";
}

// Picks the service's typed getter at compile time from the field's type. An empty result makes
// the caller keep the value it has.
template <class T>
std::optional<T> read(const RemoteConfig& service, std::string_view key) {
  if constexpr (std::is_same_v<T, int64_t>) return service.getLong(key);
  if constexpr (std::is_same_v<T, std::string>) return service.getString(key);
  if constexpr (std::is_same_v<T, bool>) return service.getBool(key);
  if constexpr (std::is_same_v<T, double>) return service.getDouble(key);
}

}  // namespace

namespace {
// The live record and its notification, kept in the world of the run.
struct LiveRemoteSettings {
  RemoteDefinitions record;
  Signal<> applied;
  bool catalogueReadsIt = false;
  int intervalHoursBetweenFetches = 0;
};
}  // namespace

// Each access goes through here, so the first one in a world also connects the catalogue switches
// to the record.
RemoteDefinitions& RemoteSettings::liveSettings() {
  LiveRemoteSettings& live = World::currentState<LiveRemoteSettings>();
  // The catalogue switches read the live record from here on.
  if (!live.catalogueReadsIt) {
    // Set before the registration because the source calls Settings(), which comes back into this
    // method; with the flag still false it would register again.
    live.catalogueReadsIt = true;
    PersistiveSettings::setRemoteSource([] {
      // Looked up at each call instead of captured, so the switches follow later fetches and the
      // current world.
      const RemoteDefinitions& s = Settings();
      return RemoteCatalogueSwitches{s.use_categories, s.use_scheduled_release_of_pages};
    });
  }
  return live.record;
}

const RemoteDefinitions& RemoteSettings::Settings() {
  return liveSettings();
}

Signal<>& RemoteSettings::OnRemoteSettingsApplied() {
  return World::currentState<LiveRemoteSettings>().applied;
}

int& RemoteSettings::intervalHoursBetweenFetches() {
  return World::currentState<LiveRemoteSettings>().intervalHoursBetweenFetches;
}

// The first call is made for its side effect, the registration of the catalogue source.
void RemoteSettings::awake() {
  liveSettings();
  subscription_ =
      ServicesStartUp::OnServicesInitialized().add([this] { InitializeRemoteSettings(); });
  // The one-shot notification may have gone out before this object existed.
  if (ServicesStartUp::hasAnnounced()) InitializeRemoteSettings();
}

void RemoteSettings::onDestroy() {
  // The subscribed callback holds a bare this, so it must not outlive the object.
  ServicesStartUp::OnServicesInitialized().remove(subscription_);
}

void RemoteSettings::update() {
  for (const Completion& c : completions_->take())
    FetchComplete(c.end, c.info);
}

void RemoteSettings::onApplicationFocus(bool focused) {
  if (focused && ServicesStartUp::IsServicesInitialized()) FetchDataAsync();
}

// Cached values are usable at once, while the fetch may take a while or fail. No signal is raised
// for them; listeners are called when the fetch ends.
void RemoteSettings::InitializeRemoteSettings() {
  LoadRemoteToLiveSettings(*remoteConfig());
  FetchDataAsync();
}

void RemoteSettings::FetchDataAsync() {
  if (!ServicesStartUp::IsServicesInitialized()) return;
  const int cacheAgeHours = intervalHoursBetweenFetches();
  log("RemoteSettings: fetching, cache age " + std::to_string(cacheAgeHours) + " h");
  auto box = completions_;
  remoteConfig()->fetch(std::chrono::hours(cacheAgeHours),
                        [box](FetchTaskEnd end, const RemoteConfigInfo& info) {
                          box->post({end, info});
                        });
}

// Only info.lastFetchStatus decides whether values are applied; the way the task ended is just
// logged.
void RemoteSettings::FetchComplete(FetchTaskEnd end, const RemoteConfigInfo& info) {
  switch (end) {
    case FetchTaskEnd::Cancelled:
      log("RemoteSettings: fetch cancelled");
      break;
    case FetchTaskEnd::Faulted:
      log("RemoteSettings: fetch faulted");
      break;
    case FetchTaskEnd::Completed:
      log("RemoteSettings: fetch completed");
      break;
  }
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Pending:
      log("RemoteSettings: the last fetch is still pending");
      break;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled) {
        log("RemoteSettings: fetch throttled until " +
            DateTimeUtil::DateTimeString(info.throttledEndTime));
      } else {
        log("RemoteSettings: fetch failed");
      }
      break;
    case LastFetchStatus::Success: {
      // Activated here and now, so this completion applies the answer it reports.
      RemoteConfig& service = *remoteConfig();
      service.activate();
      log("RemoteSettings: data fetched at " + DateTimeUtil::DateTimeString(info.fetchTime));
      LoadRemoteToLiveSettings(service);
      IsDataRetrieved = true;
      break;
    }
  }
  // Must follow the load, which may have overwritten the beta values. This step and the signal run
  // for every outcome, so listeners are also called after a failed or pending fetch.
  liveSettings().SetBetaTestValues();
  OnRemoteSettingsApplied()();
}

void RemoteSettings::LoadRemoteToLiveSettings(const RemoteConfig& service) {
  const std::vector<std::string> keys = service.keys();
  RemoteDefinitions& live = liveSettings();
  for (const RemoteDefinitions::Field& field : RemoteDefinitions::fields()) {
    const bool known =
        std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return k == field.key; });
    // A key the service does not list keeps its present value without a warning. If only
    // start_delay arrives, as 5, start_freq stays at 2 in a record that still holds the defaults.
    if (!known) continue;
    // The lambda is instantiated for each member pointer type in the variant. For start_delay, T
    // becomes int64_t and read uses getLong; for save_as_raw it becomes bool and read uses
    // getBool.
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(live.*member)>;
          if (std::optional<T> value = read<T>(service, field.key)) {
            live.*member = std::move(*value);
          } else {
            logWarning("RemoteSettings: " + std::string(field.key) + " is not " + typeWord<T>() +
                       "; keeping its value");
          }
        },
        field.member);
  }
}

}  // namespace cb
