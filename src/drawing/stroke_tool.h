// What the brush and the eraser share: the lines of a stroke with their input points and
// slots, and the way each accepted point is smoothed into the line (the minimum step, the
// corner rule, the spline through the last points).
#pragma once

#include <string>
#include <vector>

#include "drawing/canvas_parts.h"
#include "drawing/i_drawer.h"
#include "platform/core/node.h"
#include "platform/render/vector_line.h"

namespace cb {

class StrokeTool : public Component, public IDrawer {
 public:
  StrokeTool() = default;
  StrokeTool(const StrokeTool&) = default;

  CanvasParts parts;
  int pointCounter = 0;
  int lineCounter = -1;
  std::vector<std::vector<Vec3>> linePoints;
  std::vector<VectorLine::Points> splinePoints;
  std::vector<Ref<VectorLine>> rendererLines;
  float lineThickness = 0;
  Vec3 prevPoint, prevPrevPoint;
  Vec3 pointStartTouch;
  int sortingOrderStartTouch = 0;
  int splineStartIndex = 0;
  bool startLineDrawn = false;
  bool currentLineOrderSet = false;
  bool cornerIncreasedOnThisPoint = false;
  bool cornerIncreasedOnPreviousPoint = false;
  std::string sortingLayer = "Background";
  Ref<Node> currentLineObject;
  // Values of the screen layout.
  int numberOfSegmentsBetweenPoints = 4;
  int numberOfSegmentsBetweenPointsOnOptimizedCorner = 2;
  int noOfPointsForSplineCalculation = 3;
  float maxWeldDistanceAsFactorOfLineThickness = 2.0f;
  Joins currentJoinType = Joins::Weld;
  float minLineSegmentLengthAsFactorOfThickness = 0.25f;
  int minOptimizationAngle = 45;
  int maxOptimizationAngle = 120;

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SortingLayer(const std::string& layer) override { sortingLayer = layer; }

  // Every line the tool made (the prepared one too) is destroyed and the lists emptied.
  void destroyAllLines();

  // The canvas is cleared: once the tool has made a line, its lines go and it starts afresh.
  void ClearObjects() override;
  // Empties the lists and prepares the first line.
  virtual void InitDrawer() = 0;

 protected:
  VectorLine* currentLine() const;
  // The current line's slots are full when the next point would not fit.
  bool lineFull() const;
  // Takes a touch as the stroke's next point, unless it is within the minimum step of the
  // last one; the corner rule may move it. Answers whether it was taken.
  bool acceptPoint(Vec3 touchPosition);
  // Redraws the line after an accepted point: the points themselves while there are too few
  // for a spline, else the spline through the last ones. Then gives the line its order.
  void drawAcceptedPoint(VectorLine& line);
  void applySorting(VectorLine& line) const;

  // Colour hooks for the two drawing steps (the rainbow brush).
  virtual void colourFewPoints(VectorLine& /*line*/) {}
  virtual void colourSplinePiece(VectorLine& /*line*/, int /*start*/, int /*segmentsToNext*/,
                                 int /*segmentsTotal*/) {}
};

}  // namespace cb
