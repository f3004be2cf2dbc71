/*
 * Provides the run's permission object on demand and turns the text answer into a yes or no for
 * PermissionRequestCallback. The intent service's answer is passed on inside GrantPermission, so
 * the callback has to be set before that call.
 */
#include "sharing/permission_manager.h"

#include "platform/core/log.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/os/intent_service.h"

namespace cb {

PermissionManager* PermissionManager::Instance() {
  if (!World::exists()) return nullptr;
  if (PermissionManager* found = cachedInstance<PermissionManager>()) return found;
  Node* n = World::current().createNode(kObjectName);
  n->setPersistent(true);
  return n->addComponent<PermissionManager>();
}

void PermissionManager::awake() {
  // The plug-in sends its answer to this name.
  if (node().name() != kObjectName) node().setName(kObjectName);
}

void PermissionManager::GrantPermission(AndroidPermission permission) {
  log("PermissionManager: grantPermission " + std::to_string(static_cast<int>(permission)));
  OnPermissionMessage(IntentService::GrantPermission(static_cast<int>(permission)));
}

void PermissionManager::OnPermissionMessage(const std::string& message) {
  log("PermissionManager: " + message);
  // Only the exact granted text counts as consent. The callback stays set afterwards and is called
  // again for each further message.
  if (PermissionRequestCallback) PermissionRequestCallback(message == kGranted);
}

}  // namespace cb
