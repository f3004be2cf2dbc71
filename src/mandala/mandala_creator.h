// The mandala creator: the segment count N and its notification, the six symmetry drawers and
// which one draws, the snapping grid that lets strokes start and end exactly on earlier lines,
// its undo bookkeeping, the line widths around a region scan and the OK state.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_creator_canvas.h"
#include "mandala/i_creator_screen.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
#include "platform/core/singleton.h"
#include "platform/render/vector_line.h"

namespace cb {

class MasterMandalaDrawer;
class FreehandMandalaDrawer;
class StraightLineMandalaDrawer;
class EllipseMandalaDrawer;
class TriangleMandalaDrawer;
class DiamondMandalaDrawer;
class MirroredMandalaDrawer;

class MandalaCreator : public Singleton<MandalaCreator>,
                       public ICreatorCanvas,
                       public ICanvasSizeListener {
 public:
  MandalaCreator() = default;
  MandalaCreator(const MandalaCreator&) = default;

  // Raised with N when the drawers are to follow a new segment count.
  Signal<int> OnChangeNumberOfSegements;
  // Raised with the new OK state; the creator's screen shows its OK button by it.
  Signal<bool> OnOkButtonStatusChanged;
  // Usage events for the analytics (kind, value).
  Signal<std::string, std::string> OnUsageEvent;

  float lineThicknessFactorOfScreenHieght = 0.0035f;
  float unzoomedLineThickness = 3;
  // The two looks of the OK button, when the screen has them.
  Ref<Node> activeOkButton, inactiveOkButton;
  bool isMandalaAvailableForColoring = false;
  TexturePtr lineCap, lineTexture;
  FreehandMandalaDrawer* freehandMandalaDrawer = nullptr;
  StraightLineMandalaDrawer* straightLineMandalaDrawer = nullptr;
  EllipseMandalaDrawer* ellipseMandalaDrawer = nullptr;
  TriangleMandalaDrawer* triangleMandalaDrawer = nullptr;
  DiamondMandalaDrawer* diamondMandalaDrawer = nullptr;
  MirroredMandalaDrawer* mirroredMandalaDrawer = nullptr;
  int undoCounterForPointsInLines = 0;
  std::map<int, std::vector<Vec2>> undoLinepointerPoints;
  MasterMandalaDrawer* activeCreatorDrawingTool = nullptr;
  int numberOfSegments = 16;
  int distanceForLineSnap = 15;
  // Tells whether the colouring screen shows a page made here (clearing then keeps the lines).
  InterfaceRef<ICreatorScreen> screens;
  // The guide overlay: copies of the template, one spoke per segment, under the parent.
  Ref<Node> helperLinesParent, helperLineMaster;
  std::vector<Ref<Node>> helperLines;
  Color higlightedHelperlineColor{0.48f, 0.40f, 0.86f, 0.8f};
  Color passiveHelperLineColor{0.48f, 0.40f, 0.86f, 0.28f};

  static constexpr const char* kEndCap = "RoundedEnd_Creator";

  int NumberOfSegments() const { return numberOfSegments; }
  void NumberOfSegments(int n);
  float UnzoomedLineThickness() const { return unzoomedLineThickness; }
  bool IsMandalaAvailableForColoring() const { return isMandalaAvailableForColoring; }
  int DistanceForLineSnap() const { return distanceForLineSnap; }
  void MirrorPencil(MasterMandalaDrawer* pencil) { mirrorPencil_ = pencil; }
  MasterMandalaDrawer* MirrorPencil() const { return mirrorPencil_; }

  // The slider: live while dragged (only N changes), the drawers follow when the drag ends.
  void SetNumberOfSegmentsFromSlider(float number);
  void SetNumberOfSegmentsFromSliderEndDrag();
  // One spoke per segment about the centre; none below two segments.
  void setHelperLines();
  void ShowHelperLines(bool show);

  // The OK button: asks whether to make a colouring page, once something is drawn.
  void ShowMakeColoringPage();
  void CreateColoringPage();
  // Home and the back key: straight home when nothing is drawn, else the save question.
  void handleHomeButtonWhenCreating();
  void handleYesButtonOnSavePopup();
  void handleNoButtonOnSavePopup();

  // The six tool toggles; a toggle switched off changes nothing.
  void setDrawerToFreehand(bool toggleOn);
  void setDrawerToStraight(bool toggleOn);
  void setDrawerToEllipse(bool toggleOn);
  void setDrawerToSquare(bool toggleOn);
  void setDrawerToTriangle(bool toggleOn);
  void setDrawerToSymmetry(bool toggleOn);

  // A stroke starts: one undo record; a new grid-undo list unless the mirrored pencil asks.
  void addLineToUndoStackBeforeAddingPoints(const std::string& baseLineName,
                                            int numberOffSymSegments,
                                            const MasterMandalaDrawer* caller = nullptr);
  // Marks the grid cells under a finished stroke's N copies (points in rotation space).
  void adLinePoints(const std::vector<Vec3>& linePoints);
  void adLinePoints(const std::vector<Vec3>& linePoints, int startIndex, int endIndex);
  // The first earlier line within the snap reach ahead of or behind the point, along the
  // direction only; the point itself when there is none.
  Vec3 NearestLinePointInDirection(Vec3 sourcePointinRotationSpace, Vec3 direction) const;
  void registerNewMandalaLines(const std::vector<VectorLine*>& inputList);

  Vec3 RotationToCanvasSpace(Vec3 p) const;
  Vec3 CanvasToRotationSpace(Vec3 p) const;
  bool gridCell(int x, int y) const;
  int gridWidth() const { return gridW_; }
  int gridHeight() const { return gridH_; }
  size_t finishedLineCount() const { return allMandalaLines_.size(); }

  void changeCanvasSize();

  // ICreatorCanvas.
  IDrawer* ActiveCreatorDrawingTool() override;
  void ClearObjects() override;
  void undoLastLinePoints(int undoPointer) override;
  std::vector<Vec2> linePointsOf(int undoPointer) const override;
  // Sets the cells again that undoLastLinePoints cleared, under the same number.
  void redoLastLinePoints(int undoPointer, const std::vector<Vec2>& cells) override;
  void SetOkButtonStatus(bool active) override;
  void setAllLinesToSmallerWidth() override;
  void setAllLinesToDefaultWidth() override;
  void canvasSizeChanged(int /*canvasHeight*/) override { changeCanvasSize(); }

  void start() override;

 private:
  void selectTool(bool toggleOn, MasterMandalaDrawer* tool, const char* usageName);
  template <class T>
  T* findTool(const char* name);
  float zoomFactor() const;
  void paintHelperLines(Color c);

  MasterMandalaDrawer* mirrorPencil_ = nullptr;
  std::vector<bool> grid_;  // [x * gridH_ + y]
  int gridW_ = 0, gridH_ = 0;
  std::vector<std::pair<Ref<VectorLine>, float>> allMandalaLines_;
  bool started_ = false;
};

}  // namespace cb
