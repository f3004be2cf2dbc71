// The scene the app starts with until the screens exist: the canvas camera over a white
// screen, and the touch marks.
#pragma once

namespace cb {

class World;

void buildStartScene(World& world);

}  // namespace cb
