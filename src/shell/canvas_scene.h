// Builds the colouring canvas: camera, canvas band with its white background and zoom
// container, the drawing tools and the controller, and the band below the canvas.
#pragma once

#include "shell/start_page.h"

namespace cb {

class World;

void buildCanvasScene(World& world, const StartRequest& start = {});

}  // namespace cb
