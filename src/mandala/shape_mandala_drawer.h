// The creator's closed shapes: a regular polygon inscribed in the ellipse spanned by the drag,
// centred on the start point, or on the canvas centre when begun near it.
#pragma once

#include "mandala/master_mandala_drawer.h"

namespace cb {

class ShapeMandalaDrawer : public MasterMandalaDrawer {
 public:
  ShapeMandalaDrawer() = default;
  ShapeMandalaDrawer(const ShapeMandalaDrawer&) = default;

  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;

  // Writes the polygon of points.size() − 1 sides; the last point closes it, the first vertex
  // lies on the vertical through the centre.
  static void inscribedPolygon(std::vector<Vec3>& points, Vec3 centre, float rx, float ry);

 protected:
  int pointsPerSet() const override { return pointCount; }
  int pointCount = 80;
  float radiusFactorX = 1, radiusFactorY = 1;
};

}  // namespace cb
