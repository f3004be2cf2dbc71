#include "services/services_start_up.h"

#include "platform/core/log.h"
#include "platform/net/remote_config.h"

namespace cb {

Signal<>& ServicesStartUp::OnServicesInitialized() {
  static Signal<> signal;
  return signal;
}

void ServicesStartUp::reset() {
  initialized_ = false;
  announced_ = false;
}

void ServicesStartUp::start() {
  // The dependency check: without a configured service there is nothing to start, and the
  // built-in defaults hold for the run.
  if (remoteConfig()->isConfigured()) {
    initialized_ = true;
  } else {
    log("Services: no remote settings configured; using the built-in values");
  }
  startRoutine(announceWhenInitialized());
}

Routine ServicesStartUp::announceWhenInitialized() {
  // Real seconds: a paused time scale must not hold the services back.
  while (!initialized_)
    co_await RealSeconds(0.1);
  if (!announced_) {
    announced_ = true;
    OnServicesInitialized()();
  }
}

}  // namespace cb
