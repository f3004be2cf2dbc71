/*
 * Finds the two-digit SDK level in the operating-system text; without a world there is no device
 * to ask.
 */
#include "storage/veltro_device.h"

#include "platform/core/world.h"

namespace cb {

int32_t VeltroDevice::DeviceSDK() {
  return World::exists() ? SdkLevelOf(World::current().device().operatingSystem) : 0;
}

int32_t VeltroDevice::SdkLevelOf(std::string_view osDescription) {
  const size_t at = osDescription.find("API-");
  // at + 6 is one past the second digit, so both reads stay inside.
  if (at == std::string_view::npos || at + 6 > osDescription.size()) return 0;
  const char tens = osDescription[at + 4], ones = osDescription[at + 5];
  if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return 0;
  return (tens - '0') * 10 + (ones - '0');
}

}  // namespace cb
