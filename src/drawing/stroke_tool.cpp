#include "drawing/stroke_tool.h"

#include <algorithm>

#include "drawing/stroke_geometry.h"

namespace cb {

// lineCounter is kept; with the lists empty, currentLine gives null and acceptPoint refuses.
void StrokeTool::destroyAllLines() {
  for (auto& l : rendererLines)
    VectorLine::destroy(l.get());
  rendererLines.clear();
  linePoints.clear();
  splinePoints.clear();
}

void StrokeTool::ClearObjects() {
  if (lineCounter != 0) {
    for (auto& l : rendererLines)
      VectorLine::destroy(l.get());
    InitDrawer();
  }
}

VectorLine* StrokeTool::currentLine() const {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(rendererLines.size())) return nullptr;
  return rendererLines[static_cast<size_t>(lineCounter)].get();
}

// With 4 segments and 300 slots the limit is 292, so the line is full from the 74th point (4 * 74
// = 296). Without a line there are 0 slots and the answer is true.
bool StrokeTool::lineFull() const {
  const int s = numberOfSegmentsBetweenPoints;
  VectorLine* line = currentLine();
  const int slots = line != nullptr ? static_cast<int>(line->pointList().size()) : 0;
  return s * pointCounter > slots - 2 * s;
}

bool StrokeTool::acceptPoint(Vec3 touchPosition) {
  if (lineCounter < 0 || lineCounter >= static_cast<int>(linePoints.size())) return false;
  // At thickness 10 and factor 0.25, a touch within 2.5 units is dropped and leaves the state
  // untouched.
  if (Vec2::distance(prevPoint.xy(), touchPosition.xy()) <=
      lineThickness * minLineSegmentLengthAsFactorOfThickness)
    return false;
  Vec3 point = touchPosition;
  if (pointCounter >= 3) {
    bool bent = false;
    point = optimizeAngle(prevPrevPoint, prevPoint, touchPosition, minOptimizationAngle,
                          maxOptimizationAngle, lineThickness, bent);
    if (bent) cornerIncreasedOnThisPoint = true;
  }
  linePoints[static_cast<size_t>(lineCounter)].push_back(point);
  // The bent point, not the raw touch, is the base for the next step and turn.
  prevPrevPoint = prevPoint;
  prevPoint = point;
  ++pointCounter;
  return true;
}

void StrokeTool::drawAcceptedPoint(VectorLine& line) {
  const std::vector<Vec3>& input = linePoints[static_cast<size_t>(lineCounter)];
  std::vector<Vec3>& slots = line.pointList();
  if (pointCounter < noOfPointsForSplineCalculation) {
    const int n =
        std::min({pointCounter, static_cast<int>(slots.size()), static_cast<int>(input.size())});
    for (int i = 0; i < n; ++i)
      slots[static_cast<size_t>(i)] = input[static_cast<size_t>(i)];
    colourFewPoints(line);
    line.setDrawStart(0);
    line.setDrawEnd(pointCounter - 1);
    line.Draw();
  } else {
    const int count = std::min(noOfPointsForSplineCalculation, static_cast<int>(input.size()));
    const std::vector<Vec3> pts(input.end() - count, input.end());
    const int sp = (cornerIncreasedOnThisPoint || cornerIncreasedOnPreviousPoint)
                       ? numberOfSegmentsBetweenPointsOnOptimizedCorner
                       : numberOfSegmentsBetweenPoints;
    // Three points and 4 segments give a spline of 8 segments. The start then advances by only 4,
    // so the next point redraws the second interval with its new neighbour known.
    line.makeSpline(pts, sp * (count - 1), splineStartIndex);
    line.setDrawEnd(splineStartIndex + sp * (count - 1));
    colourSplinePiece(line, splineStartIndex, sp, sp * (count - 1));
    line.Draw();
    splineStartIndex += sp;
    // The flag lasts one more point because the bent interval is in the next spline window too;
    // both passes must use the same segment count for their slots to line up.
    cornerIncreasedOnPreviousPoint = cornerIncreasedOnThisPoint;
    cornerIncreasedOnThisPoint = false;
  }
  if (!currentLineOrderSet) {
    applySorting(line);
    currentLineOrderSet = true;
  }
}

void StrokeTool::applySorting(VectorLine& line) const {
  line.setSortingLayerName("Background");
  line.setSortingOrder(sortingOrderStartTouch);
}

}  // namespace cb
