#include "mandala/shape_mandala_drawer.h"

#include <cmath>

#include "mandala/mandala_creator.h"
#include "platform/core/log.h"

namespace cb {

void ShapeMandalaDrawer::inscribedPolygon(std::vector<Vec3>& points, Vec3 centre, float rx,
                                          float ry) {
  const int sides = static_cast<int>(points.size()) - 1;
  if (sides < 1) return;
  for (int k = 0; k <= sides; ++k) {
    // The angle runs from the vertical, hence sine for x and cosine for y. With 4 points there are
    // 3 sides, and k = 1 (120 degrees) gives about (0.87 rx, −0.5 ry). A negative ry turns the
    // first vertex downward.
    const double a = 2.0 * 3.14159265358979323846 * k / sides;
    points[static_cast<size_t>(k)] = {centre.x + rx * static_cast<float>(std::sin(a)),
                                      centre.y + ry * static_cast<float>(std::cos(a)), centre.z};
  }
  // Copied because the sine of a full turn does not round to exactly 0, which would leave a tiny
  // gap.
  points[static_cast<size_t>(sides)] = points[0];
}

void ShapeMandalaDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = toRotationSpace(touchPosition);
  const int reach = world().drawingScreen().height / 25;
  if (pointStartTouch.length() < static_cast<float>(reach)) {
    pointStartTouch = {0, 0, 0};
    log("Shape begun near the centre: centred on it");
  }
}

void ShapeMandalaDrawer::DrawMove(Vec3 touchPosition) {
  if (!startLineDrawn) DrawStartLine();
  VectorLine::Points p = drawnList(lineCounter);
  if (!p) return;
  ++pointCounter;
  const Vec3 d = toRotationSpace(touchPosition) - pointStartTouch;
  inscribedPolygon(*p, pointStartTouch, d.x * radiusFactorX, d.y * radiusFactorY);
  for (VectorLine* line : currentLines()) {
    line->setDrawStart(0);
    line->setDrawEnd(static_cast<int>(p->size()) - 1);
  }
  renderCurrent();
}

void ShapeMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) DrawStartLine();
  VectorLine::Points p = drawnList(lineCounter);
  if (!p) return;
  // Too short a drag leaves a dot one unit long, and its points are not handed to the creator.
  if (pointCounter < 2) {
    makeDot(pointStartTouch, pointStartTouch + Vec3{1, 0, 0});
  } else if (MandalaCreator* c = MandalaCreator::Instance()) {
    c->adLinePoints(*p);
  }
  finishStroke();
}

}  // namespace cb
