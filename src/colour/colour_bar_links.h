// What the colour bars' parts call of each other and of the drawing controller (the current
// colour, the drawing mode). The scene hands one set to each as it builds the bars.
#pragma once

#include "platform/core/node.h"

namespace cb {

class ComplexColorbar;
class DrawerMain;
class ShowExtendBar;

struct ColourBarLinks {
  Ref<DrawerMain> drawer;
  Ref<ComplexColorbar> colorbar;
  Ref<ShowExtendBar> extendBar;
};

}  // namespace cb
