// Install and start-count facts in the stored preferences, and the version code of the running
// build (an odd code marks a test build).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/local_time.h"
#include "platform/core/node.h"

namespace cb {

class AppSettings : public Component {
 public:
  // The start steps run when the object is created.
  void awake() override { OnAppStart(); }

  // Once per run: stores the first start's time, counts the start, records the install build.
  static void OnAppStart();

  static int SessionNumber();
  static void setSessionNumber(int number);
  // Creates the key (and "AppInstallDate") first when it is absent.
  static int BuildVersionFirstInstall();
  static void SetBuildInformationFirstInstall();
  static std::string AppInstallDate();
  static void setAppInstallDate(std::string_view text);
  // The first start's moment; nothing when it was never stored or cannot be read.
  static std::optional<SystemTime> TimeFirstStartUpDateFormat();
  static void setTimeFirstStartUpDateFormat(SystemTime moment);
  static int TotalColoringPagesStarted();
  static void setTotalColoringPagesStarted(int count);
  static int TotalColoringPagesFinished();
  static void setTotalColoringPagesFinished(int count);

  static bool IsRunningAsBeta();
  static int GetCurrentVersionCode();
  static void SetCurrentBundleVersionCode();
  // The digits of a version text as a number ("2.0.1 beta" -> 201); 0 when there are none or
  // they do not fit 32 bits.
  static int versionCodeFromText(std::string_view version);

  static inline int versionCode = -1;
};

}  // namespace cb
