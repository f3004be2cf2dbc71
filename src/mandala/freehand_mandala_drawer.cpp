#include "mandala/freehand_mandala_drawer.h"

#include <algorithm>

#include "mandala/mandala_creator.h"

namespace cb {

void FreehandMandalaDrawer::AppStart(const std::string& baseName) {
  baseLineName = baseName;
  MasterMandalaDrawer::AppStart();
}

void FreehandMandalaDrawer::InitDrawer() {
  splinePoints.clear();
  MasterMandalaDrawer::InitDrawer();
  // DrawMove parks up to numberOfSegmentsBetweenPoints - 1 points here, so raising that number
  // calls for another InitDrawer.
  tempFirstSegmentPoints.assign(static_cast<size_t>(numberOfSegmentsBetweenPoints), Vec3{});
}

VectorLine::Points FreehandMandalaDrawer::drawnList(int c) const {
  if (c < 0 || c >= static_cast<int>(splinePoints.size())) return nullptr;
  return splinePoints[static_cast<size_t>(c)];
}

// The raw list starts empty and grows by push_back; the smoothed one starts at full size because
// it is written by index.
void FreehandMandalaDrawer::appendSetLists() {
  linePoints.push_back(std::make_shared<std::vector<Vec3>>());
  splinePoints.push_back(
      std::make_shared<std::vector<Vec3>>(static_cast<size_t>(kSmoothedPoints), Vec3{}));
}

// The smoothed list is replaced rather than cleared, so whoever still holds the old one keeps its
// points. The raw list is emptied in place.
void FreehandMandalaDrawer::freshPointList() {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(splinePoints.size())) return;
  splinePoints[static_cast<size_t>(lineCounter)] =
      std::make_shared<std::vector<Vec3>>(static_cast<size_t>(kSmoothedPoints), Vec3{});
  linePoints[static_cast<size_t>(lineCounter)]->clear();
}

// Slot 0 is left to the stroke's start point; the first spline begins at slot 1, the second point.
void FreehandMandalaDrawer::resetStrokeState() {
  endIndex = 0;
  splineStartIndex = 1;
}

std::vector<Vec3>* FreehandMandalaDrawer::rawList() {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(linePoints.size())) return nullptr;
  return linePoints[static_cast<size_t>(lineCounter)].get();
}

std::vector<Vec3>* FreehandMandalaDrawer::smoothedList() {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(splinePoints.size())) return nullptr;
  return splinePoints[static_cast<size_t>(lineCounter)].get();
}

void FreehandMandalaDrawer::takeStartPoint() {
  if (std::vector<Vec3>* raw = rawList()) raw->push_back(pointStartTouch);
  // Set even without a raw list, so the first move's length is measured from the touch-down point.
  prevPoint = pointStartTouch;
}

// The index is the last slot drawn, and every line of the current set gets the same one.
void FreehandMandalaDrawer::drawUpTo(int index) {
  for (VectorLine* line : currentLines())
    line->setDrawEnd(index);
  renderCurrent();
}

void FreehandMandalaDrawer::catmullRomInto(std::vector<Vec3>& out, int startIndex,
                                           const std::vector<Vec3>& w, int perInterval) {
  const int n = static_cast<int>(w.size());
  if (n < 2 || perInterval < 1 || startIndex < 0) return;
  auto at = [&](int i) { return w[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
  const int segments = perInterval * (n - 1);
  for (int s = 0; s <= segments; ++s) {
    const int k = std::min(s / perInterval, n - 2);
    const float t = static_cast<float>(s - k * perInterval) / static_cast<float>(perInterval);
    const Vec3 p0 = at(k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2);
    const float t2 = t * t, t3 = t2 * t;
    const Vec3 v = (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                    (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                   0.5f;
    const size_t idx = static_cast<size_t>(startIndex) + static_cast<size_t>(s);
    if (idx < out.size()) out[idx] = v;
  }
}

void FreehandMandalaDrawer::DrawBegin(Vec3 touchPosition, int /*sortingOrder*/) {
  pointStartTouch = toRotationSpace(touchPosition);
}

void FreehandMandalaDrawer::DrawMove(Vec3 touchPosition) {
  const int per = numberOfSegmentsBetweenPoints;
  // A stroke about to outgrow its smoothed list goes on as a new set from the last point.
  if (smoothedListFull()) {
    const Vec3 last = prevPoint;
    DrawEnd();
    DrawBegin(last + zoomPosition(), 0);
  }
  if (!startLineDrawn) DrawStartLine();
  std::vector<Vec3>* raw = rawList();
  std::vector<Vec3>* smooth = smoothedList();
  if (raw == nullptr || smooth == nullptr) return;
  const Vec3 t = toRotationSpace(touchPosition);
  // Moves shorter than a line width would only make degenerate spline pieces.
  if (Vec2::distance(prevPoint.xy(), t.xy()) <=
      LineThickness() * minLineSegmentLengthAsFactorOfThickness)
    return;
  raw->push_back(t);
  prevPoint = t;
  ++pointCounter;

  const int window = noOfPointsForSplineCalculation;
  if (pointCounter < window + 1) {
    for (int i = 0; i < pointCounter && i < static_cast<int>(raw->size()); ++i)
      (*smooth)[static_cast<size_t>(i)] = (*raw)[static_cast<size_t>(i)];
    endIndex = pointCounter - 1;
    drawUpTo(endIndex);
  } else {
    const int count = std::min(window, static_cast<int>(raw->size()));
    const std::vector<Vec3> w(raw->end() - count, raw->end());
    // Each interval keeps the shape it got as the window's middle interval.
    const bool keep = pointCounter >= window + 2;
    const size_t first = static_cast<size_t>(splineStartIndex) + 1;
    if (keep)
      for (int i = 0; i < per - 1; ++i)
        tempFirstSegmentPoints[static_cast<size_t>(i)] = (*smooth)[first + static_cast<size_t>(i)];
    catmullRomInto(*smooth, splineStartIndex, w, per);
    if (keep)
      for (int i = 0; i < per - 1; ++i)
        (*smooth)[first + static_cast<size_t>(i)] = tempFirstSegmentPoints[static_cast<size_t>(i)];
    endIndex = splineStartIndex + per * (count - 1);
    drawUpTo(endIndex);
    splineStartIndex += per;
  }

  // The stroke's start snaps onto an earlier line along its first direction.
  if (pointCounter == 2)
    if (MandalaCreator* c = MandalaCreator::Instance()) {
      const Vec3 s = (*smooth)[0];
      const Vec3 r = c->NearestLinePointInDirection(s, (*smooth)[1] - s);
      if (!(r == s)) {
        (*smooth)[0] = r;
        (*raw)[0] = r;
        drawUpTo(splineStartIndex);
      }
    }
}

void FreehandMandalaDrawer::DrawEnd() {
  if (!startLineDrawn) DrawStartLine();
  std::vector<Vec3>* smooth = smoothedList();
  if (smooth == nullptr) return;
  MandalaCreator* c = MandalaCreator::Instance();
  if (pointCounter < 2) {
    // A tap has no second point, so a dot is made from two points one unit apart.
    makeDot(pointStartTouch + Vec3{1, 0, 0}, pointStartTouch);
  } else if (c != nullptr) {
    // Two points or more mean endIndex is at least 1, so the slot before it exists.
    const Vec3 e = (*smooth)[static_cast<size_t>(endIndex)];
    // The tail near the end is left out, so the end snap never finds the stroke itself.
    const float reach = 2.0f * static_cast<float>(c->DistanceForLineSnap());
    // Distances are divided by the zoom before the comparison: with a snap distance of 20 and zoom
    // 2, reach is 40 and the walk back stops at the first point more than 80 units from the end.
    const float s = zoomFactor();
    int k = endIndex - 1;
    while (k >= 0 && !(Vec3::distance((*smooth)[static_cast<size_t>(k)], e) / s > reach))
      --k;
    // At k = 0 or -1 fewer than two points remain outside the reach, so nothing is handed over.
    if (k > 0) c->adLinePoints(*smooth, 0, k);
    (*smooth)[static_cast<size_t>(endIndex)] =
        c->NearestLinePointInDirection(e, e - (*smooth)[static_cast<size_t>(endIndex - 1)]);
  }
  finishStroke();
}

// Returns a copy of the newest raw points of set c, fewer when the stroke is short and none when c
// is out of range.
std::vector<Vec3> FreehandMandalaDrawer::getPointsForSplineCalculation(int c) const {
  if (c < 0 || c >= static_cast<int>(linePoints.size())) return {};
  const std::vector<Vec3>& raw = *linePoints[static_cast<size_t>(c)];
  const int count = std::min(noOfPointsForSplineCalculation, static_cast<int>(raw.size()));
  return {raw.end() - count, raw.end()};
}

// The last line is the set before lineCounter; without one the result is empty.
std::vector<Vec3> FreehandMandalaDrawer::getSplinePointsOfLastLine() const {
  const VectorLine::Points p = drawnList(lineCounter - 1);
  return p ? *p : std::vector<Vec3>{};
}

// The set's first line answers for all of them, since drawUpTo gives them the same end.
int FreehandMandalaDrawer::drawEndOfLastLine() const {
  const std::vector<VectorLine*> lines = linesOf(lineCounter - 1);
  return lines.empty() ? 0 : lines.front()->drawEnd();
}

// Copies the points once and lets all lines of the set share that copy, which also replaces the
// stored smoothed list. The raw points stay as they were, and drawEnd is an index into the new
// list.
void FreehandMandalaDrawer::setSplinePointsDirectAndDrawOnLastLine(
    const std::vector<Vec3>& newSplinePoints, int drawEnd) {
  const int c = lineCounter - 1;
  if (c < 0) return;
  auto list = std::make_shared<std::vector<Vec3>>(newSplinePoints);
  splinePoints[static_cast<size_t>(c)] = list;
  for (VectorLine* line : linesOf(c)) {
    line->setPoints(list);
    line->setDrawEnd(drawEnd);
    line->Draw();
  }
}

}  // namespace cb
