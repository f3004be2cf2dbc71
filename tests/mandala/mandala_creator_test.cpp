#include <gtest/gtest.h>

#include <cmath>

#include "mandala_scene.h"
#include "platform/ui/image.h"

namespace cb {
namespace {

using Creator = MandalaCreator;
using CreatorModel = MandalaScene;

TEST_F(CreatorModel, StartsWithSixteenSegmentsTheMirroredToolAndNothingToColour) {
  EXPECT_EQ(creator->NumberOfSegments(), 16);
  EXPECT_EQ(creator->ActiveCreatorDrawingTool(), creator->mirroredMandalaDrawer);
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  EXPECT_FLOAT_EQ(creator->UnzoomedLineThickness(), 0.0035f * 1875);  // 6.5625
  EXPECT_EQ(creator->DistanceForLineSnap(), 15);                      // rnd(1875 × 0.008)
  EXPECT_EQ(creator->gridWidth(), 1000);
  EXPECT_EQ(creator->gridHeight(), 1500);
  EXPECT_TRUE(VectorLine::hasEndCap(Creator::kEndCap));
  // The rotation centre is the zoom container's origin, the canvas centre.
  EXPECT_EQ(centre->node().parent(), &zoom->node());
  // The canvas takes the upper 1500 of the 1875 rows and so begins at y = 375; its middle is 375 +
  // 750 = 1125.
  EXPECT_EQ(centre->node().position(), Vec3(500, 375 + 750, 0));
}

TEST_F(CreatorModel, ConvertsBetweenRotationAndCanvasSpace) {
  // Canvas space has its origin in the lower left corner, half a canvas, (500, 750), away from the
  // rotation centre. The depth passes through unchanged.
  EXPECT_EQ(creator->RotationToCanvasSpace({0, 0, 3}), Vec3(500, 750, 3));
  EXPECT_EQ(creator->CanvasToRotationSpace({0, 0, 0}), Vec3(-500, -750, 0));
  // These fractions are exact in binary, so the shift loses nothing on the way there and back:
  // 12.5 becomes 512.5, and -40.25 becomes 709.75.
  const Vec3 p{12.5f, -40.25f, 1};
  EXPECT_EQ(creator->CanvasToRotationSpace(creator->RotationToCanvasSpace(p)), p);
}

TEST_F(CreatorModel, ToolTogglesChooseOnlyWhenSwitchedOnAndRouteTheTouches) {
  int raised = 0;
  creator->OnChangeNumberOfSegements.add([&](int) { ++raised; });
  creator->setDrawerToFreehand(false);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(creator->ActiveCreatorDrawingTool(), creator->mirroredMandalaDrawer);
  const std::pair<void (Creator::*)(bool), IDrawer*> cases[] = {
      {&Creator::setDrawerToFreehand, creator->freehandMandalaDrawer},
      {&Creator::setDrawerToStraight, creator->straightLineMandalaDrawer},
      {&Creator::setDrawerToEllipse, creator->ellipseMandalaDrawer},
      {&Creator::setDrawerToSquare, creator->diamondMandalaDrawer},
      {&Creator::setDrawerToTriangle, creator->triangleMandalaDrawer},
      {&Creator::setDrawerToSymmetry, creator->mirroredMandalaDrawer},
  };
  for (const auto& [toggle, tool] : cases) {
    (creator->*toggle)(true);
    EXPECT_EQ(creator->ActiveCreatorDrawingTool(), tool);
    EXPECT_EQ(dm->ActiveDrawer(), tool);  // the drawing controller now feeds it
  }
  EXPECT_EQ(raised, 6);
}

TEST_F(CreatorModel, TheSliderChangesTheDrawersOnlyWhenItsDragEnds) {
  creator->setDrawerToStraight(true);
  auto* tool = creator->straightLineMandalaDrawer;
  // 8.4 rounds to 8. The creator's own count follows at once, while the drawer keeps its 16 copies
  // until the drag ends.
  creator->SetNumberOfSegmentsFromSlider(8.4f);
  EXPECT_EQ(creator->NumberOfSegments(), 8);
  EXPECT_EQ(tool->numberOfSymmetrySegments, 16);
  creator->SetNumberOfSegmentsFromSlider(2.5f);  // halves go to the even neighbour
  EXPECT_EQ(creator->NumberOfSegments(), 2);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  EXPECT_EQ(tool->numberOfSymmetrySegments, 2);
  // The waiting set has been rebuilt too: it now holds 2 lines, so the next stroke gets the new
  // count.
  EXPECT_EQ(tool->currentLines().size(), 2u);
  // Only the active tool follows.
  EXPECT_EQ(creator->freehandMandalaDrawer->numberOfSymmetrySegments, 16);
}

TEST_F(CreatorModel, OkStateFollowsStrokesUndoAndClear) {
  std::vector<bool> told;
  // Keeps every value the event passes on. Comparing the whole list at the end also catches an
  // event raised twice or without a change.
  creator->OnOkButtonStatusChanged.add([&](bool on) { told.push_back(on); });
  auto& tool = use(creator->straightLineMandalaDrawer, 4);
  stroke(tool, {10, 10, 0}, {200, 50, 0}, 3);
  EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  dm->UndoLastDraw();
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());  // the history is empty
  stroke(tool, {10, 10, 0}, {200, 50, 0}, 3);
  creator->ClearObjects();
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  // One entry for each change, in order: first stroke, undo, second stroke, clear.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(CreatorModel, ClearingRemovesEveryLineAndTheGridButKeepsNAndTheTool) {
  auto& tool = use(creator->straightLineMandalaDrawer, 5);
  stroke(tool, {10, 10, 0}, {200, 50, 0}, 3);
  // A second tool draws as well, so the clearing has to reach the lines of a drawer that is no
  // longer the active one.
  stroke(use(creator->ellipseMandalaDrawer, 5), {0, 0, 0}, {100, 60, 0}, 3);
  // Makes sure there is something to remove; with an empty grid the checks below would pass
  // without proving anything.
  ASSERT_GT(cellsSet(), 0);
  creator->ClearObjects();
  EXPECT_EQ(cellsSet(), 0);
  EXPECT_EQ(creator->undoCounterForPointsInLines, 0);
  EXPECT_TRUE(creator->undoLinepointerPoints.empty());
  EXPECT_EQ(creator->finishedLineCount(), 0u);
  // After one stroke, set 0 was finished and set 1 was waiting. Clearing starts the numbering
  // again, so set 1 is gone and the set now waiting is 0.
  EXPECT_EQ(line("StraightLineMandalaLine-1-0"), nullptr);
  EXPECT_EQ(line("EllipseMandalaLine-1-0"), nullptr);
  EXPECT_NE(line("StraightLineMandalaLine-0-0"), nullptr);  // the prepared set
  EXPECT_EQ(creator->NumberOfSegments(), 5);
  EXPECT_EQ(creator->ActiveCreatorDrawingTool(), creator->ellipseMandalaDrawer);
}

TEST_F(CreatorModel, LineWidthsFollowTheZoomAndTheRegionScan) {
  auto& tool = use(creator->straightLineMandalaDrawer, 3);
  const float u = creator->UnzoomedLineThickness();
  stroke(tool, {10, 10, 0}, {200, 50, 0}, 3);
  zoom->node().setLocalScale({2, 2, 1});
  // Setting the scale on the node is not enough for the line widths; the test reports the change
  // itself.
  zoom->OnZoomChanged();
  for (VectorLine* l : tool.currentLines())
    EXPECT_FLOAT_EQ(l->lineWidth(), 2 * u);  // the next stroke's width
  for (VectorLine* l : tool.linesOf(0))
    EXPECT_FLOAT_EQ(l->lineWidth(), u);  // finished lines keep theirs
  // With u = 6.5625 the reduced width is 6.5625 × 0.6 = 3.9375, so the lower limit of 2.2 does not
  // take effect at this screen size.
  creator->setAllLinesToSmallerWidth();
  for (VectorLine* l : tool.linesOf(0))
    EXPECT_FLOAT_EQ(l->lineWidth(), std::max(2.2f, u * 0.6f));
  creator->setAllLinesToDefaultWidth();
  for (VectorLine* l : tool.linesOf(0))
    EXPECT_FLOAT_EQ(l->lineWidth(), u);
}

// ---- the snapping grid ----

TEST_F(CreatorModel, ALineMarksTheCellsOfEachCopyAndItsUndoClearsExactlyThose) {
  auto& tool = use(creator->straightLineMandalaDrawer, 4);
  stroke(tool, {100, 0, 0}, {200, 0, 0}, 2);
  // Copy 0 along +x, copy 1 turned a quarter, counter-clockwise, along +y.
  EXPECT_TRUE(creator->gridCell(650, 750));
  // The middle of the stroke, (150, 0), turns to (0, 150), (-150, 0) and (0, -150), which gives
  // the cells (500, 900), (350, 750) and (500, 600).
  EXPECT_TRUE(creator->gridCell(500, 900));
  EXPECT_TRUE(creator->gridCell(350, 750));
  EXPECT_TRUE(creator->gridCell(500, 600));
  const int first = cellsSet();
  // From 100 to 200 with both ends included is 101 cells a copy. The copies begin 100 away from
  // the centre, so they share no cell.
  EXPECT_EQ(first, 4 * 101);
  // The shared cells matter: (0, 100), cell (500, 850), is the near end of the first stroke's copy
  // 1 and lies on this stroke too. Undoing this one must not clear it.
  stroke(tool, {-50, 100, 0}, {50, 100, 0}, 2);  // crosses the first stroke's copies
  const int both = cellsSet();
  dm->UndoLastDraw();
  EXPECT_EQ(cellsSet(), first);  // cells the second stroke did not set stay
  EXPECT_LT(first, both);
  EXPECT_EQ(creator->undoLinepointerPoints.count(2), 0u);
  // Undo switches the lines off but keeps their nodes, which is why line() still finds them here.
  EXPECT_FALSE(line("StraightLineMandalaLine-1-0")->activeSelf());
  EXPECT_TRUE(line("StraightLineMandalaLine-0-0")->activeSelf());
}

TEST_F(CreatorModel, CellsOnTheBorderOrOutsideAreNeverSet) {
  // One copy, so no turned copies of the test points can reach other cells.
  use(creator->straightLineMandalaDrawer, 1);
  // (-500, -750) is cell (0, 0), and the whole piece runs along the lowest row.
  creator->adLinePoints({{-500, -750, 0}, {-400, -750, 0}});  // row 0
  // 600 + 500 = 1100 lies past the last column, 999.
  creator->adLinePoints({{600, 0, 0}, {700, 0, 0}});          // beyond the right edge
  EXPECT_EQ(cellsSet(), 0);
  creator->adLinePoints({{0, 0, 0}, {0, 0, 0}});  // a zero point ends the list
  creator->adLinePoints({{5, 5, 0}, {5, 5, 0}});  // a piece without length
  EXPECT_EQ(cellsSet(), 0);
}

TEST_F(CreatorModel, SnapsAlongTheDirectionAndNeverSideways) {
  use(creator->straightLineMandalaDrawer, 1);
  creator->adLinePoints({{100, -200, 0}, {100, 200, 0}});  // a vertical line at x = 100
  // Heading for it from 10 away: lands on it; from behind as well.
  EXPECT_EQ(creator->NearestLinePointInDirection({90, 0, 0}, {1, 0, 0}), Vec3(100, 0, 0));
  EXPECT_EQ(creator->NearestLinePointInDirection({90, 0, 0}, {-1, 0, 0}), Vec3(100, 0, 0));
  // Beyond the reach of 15: stays.
  EXPECT_EQ(creator->NearestLinePointInDirection({80, 0, 0}, {1, 0, 0}), Vec3(80, 0, 0));
  // Two pixels beside it, moving parallel to it: stays.
  EXPECT_EQ(creator->NearestLinePointInDirection({98, 0, 0}, {0, 1, 0}), Vec3(98, 0, 0));
  // No direction: stays.
  EXPECT_EQ(creator->NearestLinePointInDirection({95, 0, 0}, {0, 0, 0}), Vec3(95, 0, 0));
}

TEST_F(CreatorModel, SnappingWorksInTheZoomedRotationSpace) {
  use(creator->straightLineMandalaDrawer, 1);
  creator->adLinePoints({{100, -200, 0}, {100, 200, 0}});
  // The start, 180, is 90 on the canvas and so 10 from the line, within the reach of 15. Measured
  // in rotation space the gap would be 20 and out of reach, so the search has to work in canvas
  // pixels.
  zoom->node().setLocalScale({2, 2, 1});
  // At zoom 2 the line lies at 200 in rotation space; 10 canvas pixels are 20.
  EXPECT_EQ(creator->NearestLinePointInDirection({180, 0, 0}, {1, 0, 0}), Vec3(200, 0, 0));
}

TEST_F(CreatorModel, StrokesStartAndEndOnEarlierLines) {
  auto& tool = use(creator->straightLineMandalaDrawer, 1);
  stroke(tool, {100, -200, 0}, {100, 200, 0}, 2);
  // Starts 8 left of the line heading away, ends 9 short of another line at x = 300.
  stroke(tool, {300, -200, 0}, {300, 200, 0}, 2);
  // Both ends are within the reach of 15: 108 is 8 from the first line and 291 is 9 from the
  // second.
  stroke(tool, {108, 0, 0}, {291, 0, 0}, 3);
  // The two upright lines took sets 0 and 1, so this stroke is set 2.
  const std::vector<Vec3>& pts = *tool.linePoints[2];
  EXPECT_EQ(pts[0], Vec3(100, 0, 0));
  EXPECT_EQ(pts[1], Vec3(300, 0, 0));
  // A stroke running beside a line, not towards it, stays where the finger went.
  stroke(tool, {104, -150, 0}, {104, -60, 0}, 3);
  // Only 4 away from the line at x = 100, but the stroke runs upwards, so a search along its
  // direction never meets that line.
  EXPECT_EQ((*tool.linePoints[3])[0], Vec3(104, -150, 0));
  EXPECT_EQ((*tool.linePoints[3])[1], Vec3(104, -60, 0));
}

}  // namespace
}  // namespace cb

namespace cb {
namespace {

// What the creator asks of the screens, written down.
struct FakeCreatorScreen : Component, ICreatorScreen {
  // Set by the test. While it is true, ClearObjects leaves the creator's lines alone.
  bool coloringShown = false;
  // One list for all the questions, so a test can check their order as well as their number.
  std::vector<std::string> asked;
  bool IsColoringScreenActive() const override { return coloringShown; }
  void SwitchToIndex() override { asked.push_back("index"); }
  void AskSaveGoingHome() override { asked.push_back("ask save"); }
  void AskMakeColoringPage() override { asked.push_back("ask page"); }
  void CloseAllPopups() override { asked.push_back("close"); }
  bool SaveCreatedMandala() override {
    asked.push_back("save");
    // Reports a successful save, so the Yes answer is tested for that outcome.
    return true;
  }
  void ShowColoringPageFromCreator() override { asked.push_back("page"); }
};

TEST_F(CreatorModel, GuideSpokesFollowNAndTheSliderPaintsThemWhileDragged) {
  Node* parent = w.createNode("MandalaCreationHelperLines");
  Node* master = w.createNode("helperLineMaster", parent);
  master->addComponent<Image>();
  // The master is switched off; the test counts the entries of helperLines, which do not include
  // it.
  master->setActive(false);
  creator->helperLinesParent = parent->ref();
  creator->helperLineMaster = master->ref();
  // Collects the angles of the spokes that still exist; a handle whose node is gone is passed
  // over.
  const auto turns = [&] {
    std::vector<float> out;
    for (const Ref<Node>& l : creator->helperLines)
      if (const Node* n = l.get()) out.push_back(n->localRotation());
    return out;
  };
  creator->NumberOfSegments(1);
  // With a single segment there is nothing to divide, so no spoke is expected.
  EXPECT_TRUE(turns().empty());
  creator->NumberOfSegments(2);
  EXPECT_EQ(turns(), (std::vector<float>{0, 180}));
  creator->NumberOfSegments(16);
  ASSERT_EQ(turns().size(), 16u);
  // Spoke 3 of 16 stands at 3 × 360 / 16 = 67.5 degrees.
  EXPECT_FLOAT_EQ(turns()[3], 67.5f);

  // A drag from 16 to 8: the spokes at every step, lit; passive again when it ends.
  const auto colourOfFirst = [&] {
    return creator->helperLines.front().get()->getComponent<Image>()->color();
  };
  // Eight steps, 15 down to 8. The count is checked at each one, so spokes left over from the step
  // before would show up.
  for (float v = 15; v >= 8; --v) {
    creator->SetNumberOfSegmentsFromSlider(v);
    EXPECT_EQ(turns().size(), static_cast<size_t>(v));
    EXPECT_EQ(colourOfFirst(), creator->higlightedHelperlineColor);
  }
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  EXPECT_EQ(colourOfFirst(), creator->passiveHelperLineColor);
  creator->ShowHelperLines(false);
  EXPECT_FALSE(parent->activeSelf());
}

TEST_F(CreatorModel, OkAndHomeAskOnlyWhenSomethingIsDrawnAndTheAnswersLeadHome) {
  auto* screens = w.createNode("Screens")->addComponent<FakeCreatorScreen>();
  creator->screens = screens;
  creator->ShowMakeColoringPage();
  creator->handleHomeButtonWhenCreating();
  // With an empty canvas OK asks nothing and Home goes straight to the index, so there is a single
  // entry.
  EXPECT_EQ(screens->asked, (std::vector<std::string>{"index"}));

  // This feeds the drawer directly and bypasses the controller's touch handling, so the
  // controller's flag has to be set by hand afterwards.
  stroke(use(creator->straightLineMandalaDrawer, 4), {10, 10, 0}, {200, 50, 0}, 3);
  dm->boolCanvasClear = false;  // as the controller's touch handling leaves it
  screens->asked.clear();
  creator->ShowMakeColoringPage();
  creator->CreateColoringPage();
  creator->handleHomeButtonWhenCreating();
  EXPECT_EQ(screens->asked, (std::vector<std::string>{"ask page", "page", "ask save"}));

  screens->asked.clear();
  // Raised by hand to tell the two answers apart: No leaves the flag standing, while Yes lowers it
  // along with saving.
  dm->boolSaveNecessary = true;
  creator->handleNoButtonOnSavePopup();
  EXPECT_EQ(screens->asked, (std::vector<std::string>{"close", "index"}));
  EXPECT_TRUE(dm->boolSaveNecessary);
  screens->asked.clear();
  creator->handleYesButtonOnSavePopup();
  // The order counts: the popup closes first, and the save comes before leaving for the index.
  EXPECT_EQ(screens->asked, (std::vector<std::string>{"close", "save", "index"}));
  EXPECT_FALSE(dm->boolSaveNecessary);

  // While its page is coloured, clearing keeps the creator's lines.
  screens->coloringShown = true;
  creator->ClearObjects();
  // Lines are counted, not strokes: one stroke with 4 copies makes 4.
  EXPECT_EQ(creator->finishedLineCount(), 4u);
  screens->coloringShown = false;
  // The same call with the colouring screen gone does remove them, so it was that screen's answer
  // that held it back.
  creator->ClearObjects();
  EXPECT_EQ(creator->finishedLineCount(), 0u);
}

}  // namespace
}  // namespace cb
