// SystemTextInput on SDL.
#include <SDL.h>

#include "platform/ui/system_text_input.h"

namespace cb {

void SystemTextInput::start(const RectInt& area) {
  SDL_Rect r{area.x, area.y, area.width, area.height};
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

void SystemTextInput::stop() {
  SDL_StopTextInput();
}

std::string SystemTextInput::clipboardText() {
  char* clip = SDL_GetClipboardText();
  if (clip == nullptr) return {};
  std::string text = clip;
  SDL_free(clip);
  return text;
}

}  // namespace cb
