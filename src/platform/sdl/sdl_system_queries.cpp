// The system facts and services that SDL reaches: memory size, the browser, the screen saver.
#include <SDL.h>

#include "platform/core/device_memory.h"
#include "platform/core/screen_saver.h"
#include "platform/render/graphics.h"
#include "platform/ui/url_opener.h"

namespace cb {
namespace {

bool showsWindow() {
  const GraphicsDevice* device = currentWorldGraphics();
  return device != nullptr && !device->headless();
}

}  // namespace

int DeviceMemory::QuerySystemMemorySize() {
  return showsWindow() ? SDL_GetSystemRAM() : kHeadlessSize;
}

bool UrlOpener::OpenWithSystem(const std::string& url) {
  return SDL_OpenURL(url.c_str()) == 0;
}

void ScreenSaver::applyToSystem(bool keepAwake) {
  if (!showsWindow()) return;
  if (keepAwake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace cb
