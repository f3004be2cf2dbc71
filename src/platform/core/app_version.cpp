/*
 * Answers the built-in version text unless an override is set; one mutex guards the override, so
 * both functions can be called from different threads.
 */
#include "platform/core/app_version.h"

#include <mutex>

#ifndef CB_APP_VERSION
#define CB_APP_VERSION "0.0.0"
#endif

namespace cb {
namespace {
std::mutex versionLock;
std::string versionOverride;
}  // namespace

std::string appVersion() {
  std::lock_guard guard(versionLock);
  return versionOverride.empty() ? std::string(CB_APP_VERSION) : versionOverride;
}

void overrideAppVersion(std::string_view version) {
  std::lock_guard guard(versionLock);
  versionOverride = std::string(version);
}

}  // namespace cb
