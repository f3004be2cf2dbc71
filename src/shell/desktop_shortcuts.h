// Keyboard and mouse-wheel shortcuts of the desktop app: B brush, E eraser, F fill, 1-8 the
// brushes, R rainbow, C next colour, + and - brush size, Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y
// redo, the wheel zooms.
#pragma once

#include "platform/core/node.h"

namespace cb {

class DesktopShortcuts : public Component {
 public:
  DesktopShortcuts() = default;
  DesktopShortcuts(const DesktopShortcuts&) = default;

  void start() override;
  void update() override;
  // Zooms by `factor` about a screen point, as a pinch there would.
  static void zoomAbout(Vec3 point, float factor);
  // The brush size one + (direction 1) or - (direction -1) press away, in percent.
  static int stepSize(int percentage, int direction);

 private:
  size_t paletteIndex_ = 0;
};

}  // namespace cb
