// The creator's an ellipse drawn as a polygon of 79 sides.
#pragma once

#include "mandala/shape_mandala_drawer.h"

namespace cb {

class EllipseMandalaDrawer : public ShapeMandalaDrawer {
 public:
  EllipseMandalaDrawer() {
    baseLineName = "EllipseMandalaLine";
    pointCount = 80;
    radiusFactorX = 1;
    radiusFactorY = 1;
  }
  EllipseMandalaDrawer(const EllipseMandalaDrawer&) = default;
};

}  // namespace cb
