// The wiring of a test scene's colour bars (see canvas_wiring.h).
#pragma once

#include "canvas_wiring.h"
#include "colour/color_picker_manager.h"
#include "colour/complex_colorbar.h"
#include "colour/main_color_bar_controller.h"
#include "colour/remove_pencil.h"
#include "colour/show_extend_bar.h"

namespace cb {

inline void wireColours(World& w) {
  using canvas_wiring::each;
  using canvas_wiring::one;
  const ColourBarLinks links{wireDrawing(w).drawer, one<ComplexColorbar>(w), one<ShowExtendBar>(w)};
  each<ComplexColorbar>(w, [&](ComplexColorbar& t) { t.links = links; });
  each<ColorPickerManager>(w, [&](ColorPickerManager& t) { t.links = links; });
  each<RemovePencil>(w, [&](RemovePencil& t) { t.links = links; });
  each<MainColorBarController>(w, [&](MainColorBarController& t) { t.links = links; });
}

}  // namespace cb
