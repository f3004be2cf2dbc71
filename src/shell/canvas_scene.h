// Builds the colouring canvas: camera, canvas band with its white background and zoom
// container, the drawing tools and the controller, and the band below the canvas.
#pragma once

#include "shell/start_page.h"

namespace cb {

class World;

// Without a request the scene starts on a blank page; an empty request starts on the index.
void buildCanvasScene(World& world, const StartRequest& start = StartRequest::blankPage());

}  // namespace cb
