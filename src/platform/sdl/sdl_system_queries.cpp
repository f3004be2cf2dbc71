// The system facts and services that SDL reaches: memory size and the browser.
#include <SDL.h>

#include "platform/core/device_memory.h"
#include "platform/ui/url_opener.h"

namespace cb {

int DeviceMemory::QuerySystemMemorySize() {
  return SDL_GetSystemRAM();
}

bool UrlOpener::OpenWithSystem(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace cb
