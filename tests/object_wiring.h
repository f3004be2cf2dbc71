// The wiring of a test scene's stamp and text parts (see canvas_wiring.h).
#pragma once

#include "canvas_wiring.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_selection_button.h"
#include "objects/text_drawer.h"
#include "objects/text_manager.h"
#include "objects/text_selection_button.h"

namespace cb {

inline void wireObjects(World& w) {
  using canvas_wiring::each;
  using canvas_wiring::one;
  const CanvasObjectLinks links{wireDrawing(w), one<StampManager>(w), one<TextManager>(w)};
  each<StampManager>(w, [&](StampManager& t) { t.links = links; });
  each<TextManager>(w, [&](TextManager& t) { t.links = links; });
  each<StampDrawer>(w, [&](StampDrawer& t) { t.links = links; });
  each<TextDrawer>(w, [&](TextDrawer& t) { t.links = links; });
  each<StampSelectionButton>(w, [&](StampSelectionButton& t) { t.links = links; });
  each<TextSelectionButton>(w, [&](TextSelectionButton& t) { t.links = links; });
}

}  // namespace cb
