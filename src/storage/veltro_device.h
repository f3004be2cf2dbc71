// Device questions for the performance settings and the screen layout.
#pragma once

#include <cstdint>
#include <string_view>

namespace cb {

class VeltroDevice {
 public:
  // The platform SDK level of the device (on Android, the API level), read from the
  // operating-system description. The desktop's description names none: it reads as 0, so
  // every gate written for old phones (the post effect from level 24) holds there too.
  static int32_t DeviceSDK();
  // The two digits after "API-" ("Android OS 9 / API-28 (...)" is 28); 0 without them.
  static int32_t SdkLevelOf(std::string_view osDescription);
};

}  // namespace cb
