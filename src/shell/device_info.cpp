/*
 * Takes the density and a size class from the platform on the first Instance() call and keeps them
 * in the world's own state, so later calls reuse them. The sizes in inches are worked out anew at
 * each request, dividing the current pixel size by the stored density.
 */
#include "shell/device_info.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace cb {
namespace {

struct DeviceInfoState {
  bool made = false;
  DeviceInfo info;
};

Screen screen() {
  return World::exists() ? World::current().screen() : Screen{};
}

}  // namespace

DeviceInfo& DeviceInfo::Instance() {
  DeviceInfoState& s = World::currentState<DeviceInfoState>();
  if (!s.made) {
    s.made = true;
    s.info.dpi = DpiFor(screen().dpi);
    s.info.size = SizeFor(screen().height);
  }
  return s.info;
}

// NaN slips through both range tests, so the finite check is what catches it. A report of 320
// gives 160, while 40 halves to 20 and becomes 160.
float DeviceInfo::DpiFor(float reportedDpi) {
  const float half = reportedDpi / 2;
  return half < 25 || half > 1000 || !std::isfinite(half) ? 160 : half;
}

DeviceInfo::ScreenSize DeviceInfo::SizeFor(int screenHeight) {
  if (screenHeight <= 1024) return ScreenSize::SMALL;
  if (screenHeight >= 1900) return ScreenSize::LARGE;
  return ScreenSize::MEDIUM;
}

float DeviceInfo::GetDPI() {
  return screen().dpi / 2;
}

float DeviceInfo::Width() const {
  return static_cast<float>(screen().width) / dpi;
}

float DeviceInfo::Height() const {
  return static_cast<float>(screen().height) / dpi;
}

float DeviceInfo::Diagonal() const {
  return std::sqrt(Width() * Width() + Height() * Height());
}

// Without a world the answer is true.
bool DeviceInfo::HasInternetConnection() {
  return !World::exists() ||
         World::current().device().reachability != NetworkReachability::NotReachable;
}

void DeviceInfo::LogDeviceInfo() const {
  log("Screen Width: " + std::to_string(Width()));
  log("Screen Height: " + std::to_string(Height()));
  log("DPI: " + std::to_string(dpi));
  log("Screen diag in inches: " + std::to_string(Diagonal()));
}

}  // namespace cb
