// SystemTextInput on SDL.
#include <SDL.h>

#include "platform/ui/system_text_input.h"

namespace cb {

namespace {

// SDL places the candidate window in window points; a high-density window has more pixels.
void placeCandidates(const RectInt& area) {
  SDL_Rect r{area.x, area.y, area.width, area.height};
  SDL_Window* window = SDL_GetKeyboardFocus();
  SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  // When the window has no renderer or its output size can't be read, the area goes to SDL
  // unscaled.
  if (renderer != nullptr && SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0 && pw > 0 &&
      ph > 0) {
    SDL_GetWindowSize(window, &ww, &wh);
    // Multiplying before dividing keeps the integer scaling from rounding to zero: with 2000
    // pixels across 1000 points, x = 300 becomes 300 * 1000 / 2000 = 150.
    r = {area.x * ww / pw, area.y * wh / ph, area.width * ww / pw, area.height * wh / ph};
  }
  SDL_SetTextInputRect(&r);
}

}  // namespace

void SystemTextInput::start(const RectInt& area) {
  placeCandidates(area);
  SDL_StartTextInput();
}

void SystemTextInput::setArea(const RectInt& area) {
  placeCandidates(area);
}

void SystemTextInput::stop() {
  SDL_StopTextInput();
}

std::string SystemTextInput::clipboardText() {
  char* clip = SDL_GetClipboardText();
  if (clip == nullptr) return {};
  std::string text = clip;
  // SDL allocated the string, so it is copied first and then released with SDL's own free.
  SDL_free(clip);
  return text;
}

}  // namespace cb
