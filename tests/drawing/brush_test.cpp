#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "canvas_wiring.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/eraser_drawer.h"
#include "drawing/line_drawer.h"
#include "drawing/zoom_container.h"
#include "platform/io/resources.h"
#include "platform/render/vector_line.h"

namespace cb {
namespace {

struct BrushFixture : ::testing::Test {
  BrushFixture() {
    w.screen() = {1000, 1875, 0};  // 20 % free: a canvas 1500 high
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>();
    zoom = w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    brush = w.createNode("lineDrawerObject")->addComponent<LineDrawer>();
    eraser = w.createNode("eraserDrawerObject")->addComponent<EraserDrawer>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    wireDrawing(w);
    w.stepFixed();  // layout and AppStart
    w.stepFixed();  // the warm-up strokes
    w.stepFixed();  // and their removal
    dm->ClearObjects();
  }

  // Lines on the canvas or being prepared; undone ones kept aside for redo are not counted.
  int lineCount(const std::string& prefix) {
    int n = 0;
    for (int i = 0; i < 2000; ++i)
      if (Node* l = w.find(prefix + std::to_string(i), true);
          l != nullptr && (l->parent() == nullptr || l->parent()->activeInHierarchy()))
        ++n;
    return n;
  }
  void stroke(IDrawer& tool, Vec3 from, Vec3 step, int moves) {
    tool.DrawBegin(from, dm->sortingOrder["Background"]++);
    for (int i = 1; i <= moves; ++i)
      tool.DrawMove(from + step * static_cast<float>(i));
    tool.DrawEnd();
  }

  World w;
  ZoomContainer* zoom;
  LineDrawer* brush;
  EraserDrawer* eraser;
  DrawerMain* dm;
};

TEST_F(BrushFixture, WidthFollowsTheCanvasAndTheSizeControl) {
  EXPECT_EQ(CanvasBackground::Instance()->canvasHeight, 1500);
  EXPECT_FLOAT_EQ(brush->lineThickness, 15);
  brush->LineThicknessRelativePercentage(50);  // 7.5 goes to the even 8
  EXPECT_FLOAT_EQ(brush->lineThickness, 8);
  EXPECT_FLOAT_EQ(eraser->lineThickness, 0.02f * 1875);  // the eraser keeps its width
}

TEST_F(BrushFixture, WarmUpStrokesAreGoneAndTheirRecordsAreHarmless) {
  EXPECT_TRUE(brush->RendererWarmUpDone);
  EXPECT_EQ(lineCount("MyLine-"), 1);  // only the prepared line
}

TEST_F(BrushFixture, ATapIsADotOneLineWideForEveryBrush) {
  for (const char* m : {"glow", "hearts", "stars", "ThickLine"}) {
    brush->SetMaterial(m);
    brush->DrawBegin({300, 900, 0}, 0);
    brush->DrawEnd();
    VectorLine* dot = w.find("MyLine-" + std::to_string(brush->lineCounter - 1), true)
                          ->getComponent<VectorLine>();
    ASSERT_NE(dot, nullptr) << m;
    EXPECT_EQ(dot->drawEnd(), 1) << m;
    EXPECT_FALSE(dot->endCap().empty()) << m;  // caps even for brushes without them
    const auto r = dot->screenRect();
    ASSERT_TRUE(r.has_value()) << m;
    EXPECT_NEAR(r->height, 15, 0.01) << m;
    EXPECT_EQ(dot->node().parent(), &zoom->node()) << m;  // follows the zoom from now on
  }
}

TEST_F(BrushFixture, ChangingTheBrushReplacesOnlyThePreparedLine) {
  stroke(*brush, {100, 800, 0}, {10, 0, 0}, 10);
  VectorLine* first = w.find("MyLine-0", true)->getComponent<VectorLine>();
  const std::string capBefore = first->endCap();
  EXPECT_GT(first->coreFraction(), 0);  // the default glow has its bright core
  brush->SetMaterial("stripes");
  EXPECT_EQ(first->endCap(), capBefore);
  EXPECT_GT(first->coreFraction(), 0);
  EXPECT_EQ(lineCount("MyLine-"), 2);  // the finished stroke and the new prepared line
  VectorLine* prepared =
      w.find("MyLine-" + std::to_string(brush->lineCounter), true)->getComponent<VectorLine>();
  EXPECT_EQ(prepared->endCap(), "RoundedEnd_stripes");
  EXPECT_EQ(prepared->coreFraction(), 0);
  brush->SetMaterial("no such brush");  // changes nothing but still renews the prepared line
  EXPECT_EQ(brush->currentEndCap, "RoundedEnd_stripes");
}

TEST_F(BrushFixture, TheRainbowJoinAppliesToLinesCreatedAfterIt) {
  brush->SetMaterial("ThickLine");  // the brush that fills its joins
  auto prepared = [&] {
    return w.find("MyLine-" + std::to_string(brush->lineCounter), true)->getComponent<VectorLine>();
  };
  VectorLine* before = prepared();
  ASSERT_EQ(before->joins(), Joins::Fill);
  brush->ActivateRainbow();
  EXPECT_EQ(prepared(), before);
  EXPECT_EQ(before->joins(), Joins::Fill);  // the line already prepared keeps its join
  stroke(*brush, {100, 800, 0}, {10, 0, 0}, 10);
  EXPECT_EQ(prepared()->joins(), Joins::Weld);
}

TEST_F(BrushFixture, RainbowTakesOneHuePerPointAndAColourEndsIt) {
  brush->ActivateRainbow();
  brush->DrawBegin({100, 800, 0}, 0);
  brush->DrawMove({140, 800, 0});  // first point: the next hue (yellow after red)
  EXPECT_EQ(brush->rainbowColors[0], (Color{1, 235.0f / 255, 4.0f / 255, 1}.to32()));
  brush->DrawMove({180, 800, 0});  // the first spline piece blends yellow into green
  EXPECT_EQ(brush->rainbowColors[3], (Color32{0, 255, 0, 255}));
  EXPECT_EQ(brush->rainbowColors[8], (Color32{0, 255, 0, 255}));
  brush->DrawMove({220, 800, 0});  // the next one green into blue
  EXPECT_EQ(brush->rainbowColor, (Color{0, 0, 1, 1}));
  brush->DrawEnd();
  dm->curColor = {0.2f, 0.3f, 0.4f, 1};
  brush->ChangeColor();
  EXPECT_FALSE(brush->UseRainbow());
  EXPECT_EQ(LineDrawer::nextRainbowHue({1, 0, 1, 1}), (Color{1, 0, 0, 1}));
  EXPECT_EQ(LineDrawer::nextRainbowHue({0.5f, 0.5f, 0.5f, 1}), (Color{1, 0, 0, 1}));
}

TEST_F(BrushFixture, ALongStrokeIsSplitAndEachPartNeedsAnUndo) {
  stroke(*brush, {10, 500, 0}, {5, 1, 0}, 150);  // 151 points: more than 74 per line
  const int parts = lineCount("MyLine-") - 1;
  EXPECT_EQ(parts, 3);
  EXPECT_EQ(dm->undoStack().size(), 3u);
  for (int i = 0; i < parts; ++i)
    dm->UndoLastDraw();
  EXPECT_EQ(lineCount("MyLine-"), 1);
}

TEST_F(BrushFixture, ACancelledStrokeLeavesNoLineAndOneRecord) {
  brush->DrawBegin({100, 800, 0}, 0);
  brush->DrawMove({150, 800, 0});
  brush->CancelCurrentDrawingAction();
  EXPECT_EQ(lineCount("MyLine-"), 1);
  ASSERT_EQ(dm->undoStack().size(), 1u);
  dm->UndoLastDraw();  // spent on the cancelled stroke's record
  EXPECT_TRUE(dm->undoStack().empty());
}

TEST_F(BrushFixture, EraserTapHidesTheDragTargetAndUndoShowsIt) {
  Node* target = w.createNode("fillObject_1");
  dm->SetDragTarget(target);
  eraser->DrawBegin({200, 800, 0}, 3);
  eraser->DrawEnd();
  EXPECT_FALSE(target->activeSelf());
  ASSERT_EQ(dm->undoStack().size(), 1u);
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::RemoveStamp);
  dm->UndoLastDraw();
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(BrushFixture, EraserOnADragTargetPaintsOnceHeldLonger) {
  Node* target = w.createNode("fillObject_1");
  dm->SetDragTarget(target);
  eraser->DrawBegin({200, 800, 0}, 3);
  eraser->DrawMove({260, 800, 0});  // within 0.2 s: ignored
  EXPECT_EQ(eraser->pointCounter, 0);
  for (int i = 0; i < 7; ++i)
    w.stepFixed();
  eraser->DrawMove({300, 800, 0});
  eraser->DrawMove({360, 800, 0});
  eraser->DrawEnd();
  EXPECT_TRUE(target->activeSelf());
  VectorLine* line = w.find("MyLineEraser-0", true)->getComponent<VectorLine>();
  EXPECT_EQ(line->sortingOrder(), 3);
  EXPECT_EQ(line->color(), Color::white());
  const auto r = line->screenRect();
  ASSERT_TRUE(r.has_value());
  EXPECT_GE(r->x, 300 - eraser->lineThickness);  // starts where the finger was at 0.2 s
}

// A window's renderer samples the eraser's textures linearly, mixing each texel with its
// neighbours: across the band's soft edge every sample that shows at all must be paper white,
// or the stroke leaves a grey rim on white paper.
TEST_F(BrushFixture, TheEraserIsWhiteToTheLastSampleOfItsSoftEdge) {
  resources().setRoot(CB_TEST_ASSET_DIR);
  eraser->AppStart();
  for (const TexturePtr& t : {eraser->lineTexture, eraser->lineCap}) {
    ASSERT_GT(t->height(), 1);  // the brush's own picture, not the stand-in
    int seen = 0;
    for (int i = 0; i < 4 * t->height(); ++i)
      for (const float u : {0.3f, 0.9f, 0.99f}) {
        const float v = (static_cast<float>(i) + 0.5f) / static_cast<float>(4 * t->height());
        const Color c = t->getPixelBilinear(u, v);
        if (c.a < 1.0f / 255) continue;
        ++seen;
        EXPECT_GE(std::min({c.r, c.g, c.b}), 254.5f / 255) << t->name() << " " << u << "," << v;
      }
    EXPECT_GT(seen, 0);
  }
}

}  // namespace
}  // namespace cb
