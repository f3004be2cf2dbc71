// What the stamps and the texts, their managers, their tool drawers and their selection buttons
// call: the drawing core's parts and the two object managers (a tap in one mode may mean an
// object of the other kind). The scene hands one set to each as it builds them; a manager
// passes it on to every object it makes.
#pragma once

#include "drawing/canvas_parts.h"

namespace cb {

class StampManager;
class TextManager;

struct CanvasObjectLinks {
  CanvasParts parts;
  Ref<StampManager> stamps;
  Ref<TextManager> texts;
};

}  // namespace cb
