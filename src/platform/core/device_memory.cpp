#include "platform/core/device_memory.h"

namespace cb {
namespace {

std::optional<int>& fakeSize() {
  static std::optional<int> size;
  return size;
}

}  // namespace

int DeviceMemory::SystemMemorySize() {
  if (fakeSize()) return *fakeSize();
  return QuerySystemMemorySize();
}

void DeviceMemory::SetFakeSize(std::optional<int> megabytes) {
  fakeSize() = megabytes;
}

}  // namespace cb
