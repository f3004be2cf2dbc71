// The services' start-up: checks once at start whether the remote services can run (on the
// desktop: a remote-settings URL is configured), then raises OnServicesInitialized once.
#pragma once

#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"

namespace cb {

class ServicesStartUp : public Singleton<ServicesStartUp> {
 public:
  void start() override;

  static bool IsServicesInitialized();
  // Raised once, from a frame of the main loop, after the flag was set.
  static Signal<>& OnServicesInitialized();
  // Whether OnServicesInitialized has been raised in this run.
  static bool hasAnnounced();

 private:
  Routine announceWhenInitialized();
};

}  // namespace cb
