// The wiring of a test scene with parts of every layer up to the colour bars (see
// canvas_wiring.h): the page loader too.
#pragma once

#include "colour_wiring.h"
#include "object_wiring.h"
#include "page/coloring.h"

namespace cb {

inline void wireCanvas(World& w) {
  wireObjects(w);
  wireColours(w);
  const CanvasParts parts = wireDrawing(w);
  canvas_wiring::each<Coloring>(w, [&](Coloring& t) { t.parts = parts; });
}

}  // namespace cb
