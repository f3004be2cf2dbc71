/*
 * Answers the memory size from the first source that applies: the size set by SetFakeSize(), the
 * fixed one without a device or with a headless one, else the system's.
 */
#include "platform/core/device_memory.h"

#include "platform/render/graphics.h"

namespace cb {
namespace {

std::optional<int>& fakeSize() {
  static std::optional<int> size;
  return size;
}

}  // namespace

int DeviceMemory::SystemMemorySize() {
  if (fakeSize()) return *fakeSize();
  const GraphicsDevice* device = GraphicsDevice::current();
  if (device == nullptr || device->headless()) return kHeadlessSize;
  return QuerySystemMemorySize();
}

void DeviceMemory::SetFakeSize(std::optional<int> megabytes) {
  fakeSize() = megabytes;
}

}  // namespace cb
