// The one live record of tunable values: built-in defaults until the services start, then the
// service's cached values, then each fetched answer; a test build runs with the beta values.
//
// Fetches complete on the HTTP worker; their results are handed to the main thread and
// applied in the next frame, so readers on the main thread never see a half-written record.
#pragma once

#include <memory>

#include "platform/core/mailbox.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"
#include "platform/net/remote_config.h"
#include "services/remote_definitions.h"

namespace cb {

class RemoteSettings : public Singleton<RemoteSettings> {
 public:
  // The live record; callers read it and never write it.
  static const RemoteDefinitions& Settings();
  // Raised on the main thread each time fetched values were applied.
  static Signal<>& OnRemoteSettingsApplied();

  // How old the service's cached answer may be before a fetch asks again (0 unless set).
  static int& intervalHoursBetweenFetches();
  bool IsDataRetrieved = false;

  void awake() override;
  void update() override;
  void onDestroy() override;
  void onApplicationFocus(bool focused) override;

  void InitializeRemoteSettings();
  void FetchDataAsync();
  void FetchComplete(FetchTaskEnd end, const RemoteConfigInfo& info);
  // Copies the service's active values into the live record, field by field, by exact key.
  static void LoadRemoteToLiveSettings(const RemoteConfig& service);

 private:
  struct Completion {
    FetchTaskEnd end;
    RemoteConfigInfo info;
  };
  static RemoteDefinitions& liveSettings();
  std::shared_ptr<Mailbox<Completion>> completions_ = std::make_shared<Mailbox<Completion>>();
  Signal<>::Id subscription_ = 0;
};

}  // namespace cb
