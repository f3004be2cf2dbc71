// The creator's a triangle, its apex up when dragged upward.
#pragma once

#include "mandala/shape_mandala_drawer.h"

namespace cb {

class TriangleMandalaDrawer : public ShapeMandalaDrawer {
 public:
  TriangleMandalaDrawer() {
    baseLineName = "TriangleMandalaLine";
    pointCount = 4;
    radiusFactorX = 1.2f;
    radiusFactorY = 2;
  }
  TriangleMandalaDrawer(const TriangleMandalaDrawer&) = default;
};

}  // namespace cb
