// raiseAppWindow on SDL.
#include <SDL.h>

#include "platform/notify/app_window.h"
#include "platform/render/graphics.h"

namespace cb {

bool raiseAppWindow() {
  GraphicsDevice* device = currentWorldGraphics();
  if (device == nullptr || device->headless()) return false;
  SDL_Window* window = SDL_GetWindowFromID(device->windowId());
  if (window == nullptr) return false;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
  return true;
}

}  // namespace cb
