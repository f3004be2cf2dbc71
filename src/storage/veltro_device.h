// Device questions for the performance settings and the screen layout.
#pragma once

#include <cstdint>

namespace cb {

class VeltroDevice {
 public:
  // The SDK level that the desktop reports. There is none on the desktop; it answers the level
  // of a current Android release (34, Android 14) so that no gate written against old phones
  // (effects off below level 24, controls hidden below a minimum) holds a desktop back.
  static constexpr int32_t kDesktopSdkLevel = 34;

  // The platform SDK level of the device (on Android, the API level).
  static int32_t DeviceSDK() { return kDesktopSdkLevel; }
};

}  // namespace cb
