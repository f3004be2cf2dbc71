#include "services/services_start_up.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/remote_config.h"

namespace cb {
namespace {

// The services' state of this run, kept in its world.
struct ServicesState {
  bool initialized = false;
  bool announced = false;
  Signal<> onInitialized;
};

ServicesState& state() {
  return World::currentState<ServicesState>();
}

}  // namespace

bool ServicesStartUp::IsServicesInitialized() {
  return state().initialized;
}

bool ServicesStartUp::hasAnnounced() {
  return state().announced;
}

Signal<>& ServicesStartUp::OnServicesInitialized() {
  return state().onInitialized;
}

void ServicesStartUp::start() {
  // The dependency check: without a configured service there is nothing to start, and the
  // built-in defaults hold for the run.
  if (remoteConfig()->isConfigured()) {
    state().initialized = true;
  } else {
    log("Services: no remote settings configured; using the built-in values");
  }
  startRoutine(announceWhenInitialized());
}

Routine ServicesStartUp::announceWhenInitialized() {
  // Real seconds: a paused time scale must not hold the services back.
  while (!state().initialized)
    co_await RealSeconds(0.1);
  if (!state().announced) {
    state().announced = true;
    OnServicesInitialized()();
  }
}

}  // namespace cb
