// The brush: a finger stroke becomes a smooth textured polyline, split into lines of at most
// 300 slots, with eight brush kinds and a rainbow mode.
#pragma once

#include <string>
#include <vector>

#include "drawing/i_drawer.h"
#include "platform/singleton.h"
#include "platform/texture.h"
#include "platform/vector_line.h"

namespace cb {

class LineDrawer : public Component, public IDrawer {
 public:
  LineDrawer() = default;
  LineDrawer(const LineDrawer&) = default;

  Color curColor{0, 0, 1, 1};
  std::vector<Color32> rainbowColors;
  bool useRainbow = false;
  Color rainbowColor{1, 0, 0, 1};
  int pointCounter = 0;
  int lineCounter = -1;
  std::vector<std::vector<Vec3>> linePoints;
  std::vector<VectorLine::Points> splinePoints;
  std::vector<Ref<VectorLine>> rendererLines;
  int maxNumberOffPointsPerLine = 300;
  float lineThickness = 0;
  int lineThicknessPromilOffScreenHeight = 10;
  int lineThicknessRelativePercentage = 100;
  TexturePtr currentLineTexture;
  std::string currentEndCap;
  Vec3 prevPoint, prevPrevPoint;
  Vec3 pointStartTouch;
  int sortingOrderStartTouch = 0;
  int splineStartIndex = 0;
  bool useEndcap = true;
  bool busyWithDrawing = false;
  bool startLineDrawn = false;
  bool currentLineOrderSet = false;
  bool cornerIncreasedOnThisPoint = false;
  bool cornerIncreasedOnPreviousPoint = false;
  bool RendererWarmUpDone = false;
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
  Ref<Node> zoomContainerFrame;

  // IDrawer.
  const std::string& SortingLayer() const override { return sortingLayer; }
  void SortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override;
  void ClearObjects() override;
  void DrawBegin(Vec3 touchPosition, int sortingOrder) override;
  void DrawMove(Vec3 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;
  void ChangeColor() override;

  void SetMaterial(const std::string& materialName);
  void ActivateRainbow();
  void LineThicknessPromilOffScreenHeight(int v);
  void LineThicknessRelativePercentage(int v);
  void SetThickness();
  bool UseRainbow() const { return useRainbow; }
  void InitDrawer();
  void SetPropertiesOffCurrentLine(bool recreate);

  // The hue after `c` in the rainbow sequence; any other colour goes to red.
  static Color nextRainbowHue(Color c);

  void awake() override;

 private:
  struct Brush {
    const char* material;
    const char* endCap;
    const char* lineTexture;
    const char* capTexture;
    bool caps;
    Joins join;
  };
  static const Brush kBrushes[8];

  VectorLine* currentLine() const;
  void createLine();
  void DrawStartLine();
  Color takeNextRainbowColor();
  void setNextRainbowColor(int startID, int noOfSegmentsTillNextPoint, int noOfSegmentsTotal);
  void setRainbow(size_t index, Color c);
  void applySorting(VectorLine& line);
  Routine warmUp();

  std::vector<TexturePtr> lineTextures_;  // by brush, in table order
  bool warmUpStarted_ = false;
};

}  // namespace cb
