// The system's text entry as the on-screen keyboard uses it: the input method, switched on
// while the keyboard shows and with its candidate window next to the field, and the
// clipboard. The platform backend (platform/sdl) supplies it.
#pragma once

#include <string>

#include "platform/core/math.h"

namespace cb {

class SystemTextInput {
 public:
  // `area`: where the text shows, in screen pixels, y running down from the top.
  static void start(const RectInt& area);
  // Moves the candidate window's place while text input is on.
  static void setArea(const RectInt& area);
  static void stop();
  // "" when the clipboard holds no text.
  static std::string clipboardText();
};

}  // namespace cb
