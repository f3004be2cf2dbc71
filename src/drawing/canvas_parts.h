// The drawing core's one-per-canvas parts: the controller (current colour, undo history,
// drawing mode), the zoom frame and the canvas layout. The scene hands them to each tool, the
// page loader and the canvas objects as it builds them; in a partial scene any may be unset,
// and whoever holds them then answers neutrally.
#pragma once

#include "platform/core/node.h"

namespace cb {

class CanvasBackground;
class DrawerMain;
class ZoomContainer;

struct CanvasParts {
  Ref<DrawerMain> drawer;
  Ref<ZoomContainer> zoom;
  Ref<CanvasBackground> canvas;
};

}  // namespace cb
