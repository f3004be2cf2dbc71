// The device's memory size, in megabytes. In the window the system reports it (platform/sdl);
// a headless run answers a fixed size of a common desktop, so its sessions behave alike on
// every machine. Tests set their own size.
#pragma once

#include <optional>

namespace cb {

class DeviceMemory {
 public:
  static int SystemMemorySize();
  // Replaces the answer; nothing goes back to the device's own.
  static void SetFakeSize(std::optional<int> megabytes);
  // The platform backend's answer (platform/sdl): the system's own in a window,
  // kHeadlessSize when the world shows none.
  static int QuerySystemMemorySize();

  static constexpr int kHeadlessSize = 4096;
};

}  // namespace cb
