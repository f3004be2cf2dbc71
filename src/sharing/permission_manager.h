// The runtime permission request of the old share path: one object named "PermissionManager"
// for the whole run. The platform's permission plug-in answers with a text message to it:
// "PERMISSION_GRANTED", or anything else for a refusal.
#pragma once

#include <functional>
#include <string>

#include "platform/core/node.h"

namespace cb {

class PermissionManager : public Component {
 public:
  PermissionManager() = default;
  PermissionManager(const PermissionManager&) = default;

  enum class AndroidPermission { WRITE_EXTERNAL_STORAGE = 0 };
  static constexpr const char* kObjectName = "PermissionManager";
  static constexpr const char* kGranted = "PERMISSION_GRANTED";

  // Told the answer of the request under way.
  std::function<void(bool)> PermissionRequestCallback;

  // The live one, made when there is none.
  static PermissionManager* Instance();
  void GrantPermission(AndroidPermission permission);
  // The plug-in's answer.
  void OnPermissionMessage(const std::string& message);

  void awake() override;
};

}  // namespace cb
