// The screen's physical size, for usage statistics: its density, its size in inches, and a
// rough class of screen by its height.
#pragma once

namespace cb {

class DeviceInfo {
 public:
  enum class ScreenSize { SMALL = 0, MEDIUM = 1, LARGE = 2 };

  // The process's facts, taken when first asked (one set per world).
  static DeviceInfo& Instance();

  // Half of the platform's dots per inch, or 160 when that half is below 25 or above 1000
  // (an unknown density reads as 0).
  float DPI() const { return dpi; }
  // Half of the platform's dots per inch, unchecked.
  static float GetDPI();
  // The screen in inches, by `dpi`.
  float Width() const;
  float Height() const;
  float Diagonal() const;
  // True unless the platform reports the network as unreachable.
  static bool HasInternetConnection();
  void LogDeviceInfo() const;
  ScreenSize Size() const { return size; }
  void setSize(ScreenSize s) { size = s; }

  // The density rule on its own: `reportedDpi` is what the platform says.
  static float DpiFor(float reportedDpi);
  static ScreenSize SizeFor(int screenHeight);

  float dpi = 160;
  ScreenSize size = ScreenSize::MEDIUM;
};

}  // namespace cb
