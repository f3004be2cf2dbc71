/*
 * Keeps a two-point list up to date during a drag: the start is written by takeStartPoint, the end
 * by each DrawMove. The start is snapped once during the drag and the end once in DrawEnd, both
 * along the line's own direction.
 */
#include "mandala/straight_line_mandala_drawer.h"

#include "mandala/mandala_creator.h"

namespace cb {

void StraightLineMandalaDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = toRotationSpace(touchPosition);
}

void StraightLineMandalaDrawer::takeStartPoint() {
  if (VectorLine::Points p = drawnList(lineCounter)) (*p)[0] = pointStartTouch;
}

void StraightLineMandalaDrawer::DrawMove(Vec3 touchPosition) {
  if (!startLineDrawn) DrawStartLine();
  VectorLine::Points p = drawnList(lineCounter);
  if (!p) return;
  std::vector<Vec3>& pts = *p;
  ++pointCounter;
  pts[1] = toRotationSpace(touchPosition);
  // The snap needs pts[1] for its direction, so it follows the assignment above. Doing it at one
  // count only keeps the start from shifting again with later moves.
  if (pointCounter == 2)
    if (MandalaCreator* c = MandalaCreator::Instance())
      pts[0] = c->NearestLinePointInDirection(pts[0], pts[1] - pts[0]);
  for (VectorLine* line : currentLines()) {
    line->setDrawStart(0);
    line->setDrawEnd(1);
  }
  renderCurrent();
}

void StraightLineMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) DrawStartLine();
  VectorLine::Points p = drawnList(lineCounter);
  if (!p) return;
  std::vector<Vec3>& pts = *p;
  if (pointCounter < 2) {
    makeDot(pointStartTouch, pointStartTouch + Vec3{1, 0, 0});
  } else if (MandalaCreator* c = MandalaCreator::Instance()) {
    // Snapped before adLinePoints, so the creator receives the end point as it is drawn.
    pts[1] = c->NearestLinePointInDirection(pts[1], pts[1] - pts[0]);
    c->adLinePoints(pts);
  }
  finishStroke();
}

}  // namespace cb
