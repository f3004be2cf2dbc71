// Whether the display may sleep: kept awake, or left to the system's own timeout. In the
// window the system is told (platform/sdl); headless only the state is kept, for tests.
#pragma once

namespace cb {

class ScreenSaver {
 public:
  // On: the display never sleeps; off: it sleeps at the system's timeout again.
  static void keepAwake(bool on);
  static bool keptAwake();
  // How often the system was told, either way (tests read that nothing was said twice).
  static int changes();

  // The system's own switch, which the platform backend (platform/sdl) supplies; it tells the
  // system only when the world shows a window.
  static void applyToSystem(bool keepAwake);
};

}  // namespace cb
