// The brush: a finger stroke becomes a smooth textured polyline, split into lines of at most
// 300 slots, with eight brush kinds and a rainbow mode.
#pragma once

#include <string>
#include <vector>

#include "drawing/stroke_tool.h"
#include "platform/render/texture.h"

namespace cb {

class LineDrawer : public StrokeTool {
 public:
  LineDrawer() = default;
  LineDrawer(const LineDrawer&) = default;

  Color curColor{0, 0, 1, 1};
  std::vector<Color32> rainbowColors;
  bool useRainbow = false;
  Color rainbowColor{1, 0, 0, 1};
  int maxNumberOffPointsPerLine = 300;
  int lineThicknessPromilOffScreenHeight = 10;
  int lineThicknessRelativePercentage = 100;
  TexturePtr currentLineTexture;
  std::string currentEndCap;
  bool useEndcap = true;
  bool busyWithDrawing = false;
  bool RendererWarmUpDone = false;
  Ref<Node> zoomContainerFrame;

  // IDrawer.
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override;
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
  void InitDrawer() override;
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

  void createLine();
  void DrawStartLine();
  Color takeNextRainbowColor();
  void setNextRainbowColor(int startID, int noOfSegmentsTillNextPoint, int noOfSegmentsTotal);
  void setRainbow(size_t index, Color c);
  void colourFewPoints(VectorLine& line) override;
  void colourSplinePiece(VectorLine& line, int start, int segmentsToNext,
                         int segmentsTotal) override;
  Routine warmUp();

  std::vector<TexturePtr> lineTextures_;  // by brush, in table order
  bool warmUpStarted_ = false;
  bool glowCore_ = false;  // the glow brush: its lines get a bright core
};

}  // namespace cb
