// NativeAlert's message box on SDL.
#include <SDL.h>

#include "platform/core/log.h"
#include "platform/ui/native_alert.h"

namespace cb {

void NativeAlert::ShowSystemMessageBox(const std::string& title, const std::string& message) {
  // Over the app's window when it has one; the box is modal and returns once dismissed.
  SDL_Window* window = SDL_GetKeyboardFocus();
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                               window) != 0)
    logWarning(std::string("Alert: no message box: ") + SDL_GetError());
}

}  // namespace cb
