// The eraser paints white lines built like brush strokes; a quick tap on an object that
// reported itself as the touch's drag target hides that object instead.
#pragma once

#include <string>
#include <vector>

#include "drawing/i_drawer.h"
#include "platform/node.h"
#include "platform/texture.h"
#include "platform/vector_line.h"

namespace cb {

class EraserDrawer : public Component, public IDrawer {
 public:
  EraserDrawer() = default;
  EraserDrawer(const EraserDrawer&) = default;

  Color curColor = Color::white();
  int pointCounter = 0;
  int lineCounter = -1;
  std::vector<std::vector<Vec3>> linePoints;
  std::vector<VectorLine::Points> splinePoints;
  std::vector<Ref<VectorLine>> rendererLines;
  float lineThickness = 0;
  TexturePtr lineCap, lineTexture;
  std::string currentEndCap = "RoundedEnd_Eraser";
  Vec3 prevPoint, prevPrevPoint;
  float timeStartTouch = 0;
  Vec3 pointStartTouch;
  int sortingOrderStartTouch = 0;
  int splineStartIndex = 0;
  bool eraseLine = false;
  bool startLineDrawn = false;
  bool currentLineOrderSet = false;
  bool cornerIncreasedOnThisPoint = false;
  bool cornerIncreasedOnPreviousPoint = false;
  std::string sortingLayer = "Background";
  Ref<Node> currentLineObject;
  static constexpr float timeTresholdClickOrDrag = 0.2f;
  static constexpr int kSlots = 1000;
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
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override {}
  void ClearObjects() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;
  void ChangeColor() override {}

  void InitDrawer();
  void awake() override;

 private:
  VectorLine* currentLine() const;
  VectorLine* makeLine(int index);
  void DrawStartLine();
  float clock() const;
};

}  // namespace cb
