// The creator's a square standing on one corner (the Square tool).
#pragma once

#include "mandala/shape_mandala_drawer.h"

namespace cb {

class DiamondMandalaDrawer : public ShapeMandalaDrawer {
 public:
  DiamondMandalaDrawer() {
    baseLineName = "DiamondMandalaLine";
    pointCount = 5;
    radiusFactorX = 1;
    radiusFactorY = 1;
  }
  DiamondMandalaDrawer(const DiamondMandalaDrawer&) = default;
};

}  // namespace cb
