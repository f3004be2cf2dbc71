#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "mandala_scene.h"
#include "platform/formats/image_codec.h"

namespace cb {
namespace {

using Drawers = MandalaScene;

const UndoStackObject& lastRecord(DrawerMain& dm) {
  return dm.undoStack().back();
}

TEST_F(Drawers, EachStrokeIsNCopiesTurnedAboutTheCentre) {
  for (int n : {1, 2, 16, 37}) {
    creator->ClearObjects();
    dm->clearUndoStack();
    auto& tool = use(creator->straightLineMandalaDrawer, n);
    const int set = tool.lineCounter;
    stroke(tool, {20, 30, 0}, {220, 90, 0}, 3);
    for (int i = 0; i < n; ++i) {
      Node* l = line("StraightLineMandalaLine-" + std::to_string(set) + "-" + std::to_string(i));
      ASSERT_NE(l, nullptr) << n << " copy " << i;
      EXPECT_FLOAT_EQ(l->localRotation(), static_cast<float>(i) * 360.0f / n) << n;
      EXPECT_EQ(l->parent(), &centre->node());
      EXPECT_EQ(l->layer(), render_layer::CreatedColoringPage);
      EXPECT_EQ(l->getComponent<VectorLine>()->color(), Color(0, 0, 0, 1));
      EXPECT_EQ(l->getComponent<VectorLine>()->sortingOrder(), 1);
    }
    EXPECT_EQ(line("StraightLineMandalaLine-" + std::to_string(set) + "-" + std::to_string(n)),
              nullptr);
    ASSERT_EQ(dm->undoStack().size(), 1u);
    EXPECT_EQ(lastRecord(*dm).action, UndoAction::RemoveSymmetryLines);
    EXPECT_EQ(lastRecord(*dm).firstPartOfLineName,
              "StraightLineMandalaLine-" + std::to_string(set) + "-");
    EXPECT_EQ(lastRecord(*dm).numberOffLines, n);
    EXPECT_EQ(tool.currentLines().size(), static_cast<size_t>(n));  // the next, empty set
    // The copies' cells: every copy of the line's far end is marked.
    for (int i = 0; i < n; ++i) {
      const double a = i * 2.0 * 3.14159265358979323846 / n;
      const float x = static_cast<float>(220 * std::cos(a) - 90 * std::sin(a));
      const float y = static_cast<float>(220 * std::sin(a) + 90 * std::cos(a));
      bool near = false;
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          near = near || creator->gridCell(roundToInt(x + 500) + dx, roundToInt(y + 750) + dy);
      EXPECT_TRUE(near) << n << " copy " << i;
    }
  }
}

TEST_F(Drawers, ATapLeavesNDotsWithEveryToolAndNoSnappingCells) {
  MasterMandalaDrawer* tools[] = {creator->freehandMandalaDrawer,
                                  creator->straightLineMandalaDrawer, creator->ellipseMandalaDrawer,
                                  creator->diamondMandalaDrawer, creator->triangleMandalaDrawer};
  for (MasterMandalaDrawer* tool : tools) {
    use(tool, 6);
    const int set = tool->lineCounter;
    tool->DrawBegin(at(150, 200), 0);
    tool->DrawEnd();
    const std::vector<VectorLine*> dots = tool->linesOf(set);
    ASSERT_EQ(dots.size(), 6u) << tool->baseLineName;
    for (VectorLine* d : dots) {
      EXPECT_EQ(d->drawEnd(), 1);
      EXPECT_EQ(Vec3::distance(d->pointList()[0], d->pointList()[1]), 1.0f);
      EXPECT_EQ(d->color(), Color(0, 0, 0, 1));
    }
    EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  }
  auto& mirrored = use(creator->mirroredMandalaDrawer, 6);
  mirrored.DrawBegin(at(150, 200), 0);
  mirrored.DrawEnd();
  EXPECT_EQ(mirrored.normalDrawer->linesOf(0).size(), 6u);
  EXPECT_EQ(mirrored.mirroredDrawer->linesOf(0).size(), 6u);
  EXPECT_EQ(cellsSet(), 0);
  EXPECT_EQ(dm->undoStack().size(), 7u);  // the mirrored tap's two halves share one step
}

TEST_F(Drawers, FreehandMovesShorterThanALineWidthAreIgnored) {
  auto& tool = use(creator->freehandMandalaDrawer, 3);
  tool.DrawBegin(at(100, 100), 0);
  for (int i = 1; i <= 5; ++i)
    tool.DrawMove(at(100 + i, 100));  // each within 6.6 of the start
  // The start is the one accepted point. The distance is taken from it each time, and the last
  // move is still only 5 away, below the 6.5625 needed.
  EXPECT_EQ(tool.pointCounter, 1);
  tool.DrawEnd();
  EXPECT_EQ(tool.linesOf(0).front()->drawEnd(), 1);  // a dot
}

TEST_F(Drawers, FreehandIsStraightForFourPointsThenSmoothed) {
  auto& tool = use(creator->freehandMandalaDrawer, 2);
  // Neighbouring points lie about 56.6 apart, far more than the line width, so every move is
  // accepted.
  const Vec3 pts[] = {{0, 100, 0},   {40, 140, 0},  {80, 100, 0}, {120, 140, 0},
                      {160, 100, 0}, {200, 140, 0}, {240, 100, 0}};
  tool.DrawBegin(at(pts[0].x, pts[0].y), 0);
  const std::vector<Vec3>& raw = *tool.linePoints[0];
  const std::vector<Vec3>& smooth = *tool.splinePoints[0];
  for (int i = 1; i < 4; ++i)
    tool.DrawMove(at(pts[i].x, pts[i].y));
  // A spline window needs four points after the first, so up to here the smoothed list is simply
  // the raw one.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(smooth[static_cast<size_t>(i)], raw[static_cast<size_t>(i)]);
  EXPECT_EQ(tool.endIndex, 3);
  tool.DrawMove(at(pts[4].x, pts[4].y));  // the fifth point: a spline through the last four
  // Point 0 stays by itself. The window over points 1 to 4 has three intervals of 4 steps each,
  // from index 1 to 1 + 12 = 13.
  EXPECT_EQ(tool.endIndex, 13);
  // The next window begins one interval further on, at 1 + 4.
  EXPECT_EQ(tool.splineStartIndex, 5);
  // The curve passes through the accepted points themselves: raw points 1 to 4 sit at indices 1,
  // 5, 9 and 13.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Vec3::distance(smooth[static_cast<size_t>(1 + 4 * i)], raw[1 + i]), 0, 1e-3);
  // Between accepted points the line bends, it is not the chord.
  const Vec3 quarter = raw[2] + (raw[3] - raw[2]) * 0.25f;
  // Index 6 is the first of the four steps from raw point 2 to raw point 3, so it is compared with
  // a quarter of the way along the straight line between them.
  EXPECT_GT(Vec3::distance(smooth[6], quarter), 1.0f);
  // The next window keeps the interval it shaped as its middle one.
  const Vec3 kept = smooth[6];
  tool.DrawMove(at(pts[5].x, pts[5].y));
  EXPECT_EQ(smooth[6], kept);
  // The window now covers points 2 to 5 and starts at index 5, so it ends at 5 + 12 = 17.
  EXPECT_EQ(tool.endIndex, 17);
  tool.DrawEnd();
  EXPECT_EQ(tool.linesOf(0).front()->drawEnd(), 17);
}

TEST_F(Drawers, ALongFreehandStrokeGoesOnAsNewSetsUndoneOneAtATime) {
  auto& tool = use(creator->freehandMandalaDrawer, 4);
  // 200 accepted points, at least 8 apart, on a wide spiral.
  tool.DrawBegin(at(100, 0), 0);
  Vec3 last;
  for (int i = 1; i <= 200; ++i) {
    const float a = static_cast<float>(i) * 0.08f, r = 100.0f + static_cast<float>(i) * 1.5f;
    last = {r * std::cos(a), r * std::sin(a), 0};
    tool.DrawMove(at(last.x, last.y));
  }
  tool.DrawEnd();
  ASSERT_EQ(tool.lineCounter, 2);  // sets 0 and 1 finished, 2 waiting
  EXPECT_EQ(tool.linePoints[0]->size(), 149u);
  EXPECT_EQ(tool.linesOf(0).front()->drawEnd(), 1 + 4 * 144 + 12);  // 589, the list's limit
  // The second set begins at the first one's last accepted point.
  EXPECT_EQ((*tool.linePoints[1])[0], tool.linePoints[0]->back());
  EXPECT_EQ(dm->undoStack().size(), 2u);
  dm->UndoLastDraw();
  EXPECT_FALSE(line("FreeHandMandalaLine-1-0")->activeSelf());
  EXPECT_TRUE(line("FreeHandMandalaLine-0-3")->activeSelf());
  dm->UndoLastDraw();
  EXPECT_FALSE(line("FreeHandMandalaLine-0-3")->activeSelf());
  EXPECT_EQ(cellsSet(), 0);
}

TEST_F(Drawers, ShapesAreCentredOnTheCentreWhenBegunNearIt) {
  // 1875 / 25 = 75.
  struct Case {
    // A start less than 75 from the centre moves the shape there: (50, 40) is about 64 away and is
    // moved, as is 74, while exactly 75 stays where it is.
    Vec3 start;
    Vec3 centre;
  } cases[] = {{{50, 40, 0}, {0, 0, 0}},
               {{74, 0, 0}, {0, 0, 0}},
               {{75, 0, 0}, {75, 0, 0}},
               {{200, -100, 0}, {200, -100, 0}}};
  for (const Case& c : cases) {
    auto& tool = use(creator->ellipseMandalaDrawer, 3);
    // Nothing is cleared between the cases, so each takes the next set number.
    const int set = tool.lineCounter;
    stroke(tool, c.start, c.start + Vec3{120, 80, 0}, 2);
    const std::vector<Vec3>& p = *tool.linePoints[static_cast<size_t>(set)];
    ASSERT_EQ(p.size(), 80u);
    Vec3 sum;
    // The last of the 80 points repeats the first to close the outline. It is left out, since
    // counting it twice would pull the mean off the centre.
    for (int k = 0; k < 79; ++k)
      sum += p[static_cast<size_t>(k)];
    const Vec3 mean = sum / 79.0f;
    EXPECT_NEAR(mean.x, c.centre.x, 1e-2) << c.start.x;
    EXPECT_NEAR(mean.y, c.centre.y, 1e-2) << c.start.x;
    EXPECT_EQ(p[79], p[0]);
  }
}

TEST_F(Drawers, DiamondAndTriangleVerticesFollowTheDrag) {
  auto& diamond = use(creator->diamondMandalaDrawer, 1);
  // The start is about 424 from the centre, so the shape stays on it. The drag gives the half
  // axes: 40 to each side, 60 up and down.
  stroke(diamond, {300, 300, 0}, {340, 360, 0}, 2);  // d = (40, 60) from the start
  const std::vector<Vec3>& d = *diamond.linePoints[0];
  const Vec3 want[] = {{300, 360, 0}, {340, 300, 0}, {300, 240, 0}, {260, 300, 0}, {300, 360, 0}};
  for (int k = 0; k < 5; ++k)
    EXPECT_NEAR(Vec3::distance(d[static_cast<size_t>(k)], want[k]), 0, 1e-3) << k;

  auto& triangle = use(creator->triangleMandalaDrawer, 1);
  stroke(triangle, {0, 0, 0}, {50, 100, 0}, 2);  // upward: apex at 2 × 100 above
  std::vector<Vec3> up = *triangle.linePoints[0];
  EXPECT_NEAR(up[0].y, 200, 1e-3);
  EXPECT_LT(up[1].y, 0);
  // Finishing the upward triangle prepared the next set, so this one is read from linePoints[1].
  stroke(triangle, {0, 0, 0}, {50, -100, 0}, 2);  // downward: apex below
  std::vector<Vec3> down = *triangle.linePoints[1];
  EXPECT_NEAR(down[0].y, -200, 1e-3);
  EXPECT_GT(down[1].y, 0);
  // The other corners stand a third of a turn from the apex. Across, the radius is 1.2 × 50 = 60,
  // so the corner lies 60 × sin 120°, about 51.96, to the side.
  EXPECT_NEAR(std::fabs(up[1].x), 60 * std::sin(2 * 3.14159265f / 3), 1e-2);  // 1.2 across
}

TEST_F(Drawers, TheMirroredToolDrawsTheMirrorImageAsOneUndoStep) {
  auto& tool = use(creator->mirroredMandalaDrawer, 5);
  // The axis runs from the centre through the start, (3, 4) / 5.
  tool.DrawBegin(at(120, 160), 0);
  for (int i = 1; i <= 20; ++i)
    tool.DrawMove(at(120 + 10.0f * i, 160 + 4.0f * static_cast<float>(i % 3)));
  tool.DrawEnd();
  const std::vector<Vec3> normal = tool.normalDrawer->getSplinePointsOfLastLine();
  const std::vector<Vec3> mirrored = tool.mirroredDrawer->getSplinePointsOfLastLine();
  ASSERT_EQ(normal.size(), mirrored.size());
  const Vec2 a{0.6f, 0.8f};
  for (size_t i = 0; i < normal.size(); ++i) {
    const Vec3 m = MirroredMandalaDrawer::mirror(normal[i], a);
    EXPECT_NEAR(Vec3::distance(m, mirrored[i]), 0, 1e-3) << i;
  }
  EXPECT_EQ(tool.mirroredDrawer->linesOf(0).front()->drawEnd(),
            tool.normalDrawer->linesOf(0).front()->drawEnd());
  ASSERT_EQ(dm->undoStack().size(), 2u);
  EXPECT_TRUE(dm->undoStack().back().isMirrorPencil);
  EXPECT_EQ(dm->undoStack().front().mandalaPointsUndoCounter,
            dm->undoStack().back().mandalaPointsUndoCounter);
  ASSERT_GT(cellsSet(), 0);
  dm->UndoLastDraw();  // one step: both halves and their cells
  EXPECT_TRUE(dm->undoStack().empty());
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(line("normalSymmetryLine-0-" + std::to_string(i))->activeSelf());
    EXPECT_FALSE(line("mirroredSymmetryLine-0-" + std::to_string(i))->activeSelf());
  }
  EXPECT_EQ(cellsSet(), 0);
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
}

TEST_F(Drawers, ALongMirroredStrokeGoesOnAsMirroredPiecesOneUndoStepEach) {
  auto& tool = use(creator->mirroredMandalaDrawer, 2);
  tool.DrawBegin(at(100, 0), 0);
  for (int i = 1; i <= 200; ++i) {
    const float a = static_cast<float>(i) * 0.08f, r = 100.0f + static_cast<float>(i) * 1.5f;
    tool.DrawMove(at(r * std::cos(a), r * std::sin(a)));
  }
  tool.DrawEnd();
  ASSERT_EQ(tool.normalDrawer->lineCounter, 2);
  ASSERT_EQ(tool.mirroredDrawer->lineCounter, 2);
  ASSERT_EQ(dm->undoStack().size(), 4u);
  const int all = cellsSet();
  dm->UndoLastDraw();  // the second piece, both halves
  EXPECT_FALSE(line("mirroredSymmetryLine-1-0")->activeSelf());
  EXPECT_FALSE(line("normalSymmetryLine-1-0")->activeSelf());
  EXPECT_TRUE(line("mirroredSymmetryLine-0-0")->activeSelf());
  const int firstPiece = cellsSet();
  EXPECT_LT(firstPiece, all);
  EXPECT_GT(firstPiece, 0);
  // The first piece's halves still mirror each other exactly.
  const std::vector<Vec3> n = *tool.normalDrawer->splinePoints[0];
  const std::vector<Vec3> m = *tool.mirroredDrawer->splinePoints[0];
  const Vec2 axis{1, 0};
  for (size_t i = 0; i < n.size(); ++i)
    EXPECT_NEAR(Vec3::distance(MirroredMandalaDrawer::mirror(n[i], axis), m[i]), 0, 1e-3);
  dm->UndoLastDraw();
  EXPECT_EQ(cellsSet(), 0);
  EXPECT_TRUE(dm->undoStack().empty());
}

TEST_F(Drawers, ChangingNKeepsFinishedStrokesAndGivesTheNextOneTheNewCount) {
  creator->setDrawerToFreehand(true);
  auto& tool = *creator->freehandMandalaDrawer;
  stroke(tool, {50, 50, 0}, {250, 120, 0}, 10);
  creator->SetNumberOfSegmentsFromSlider(6);
  creator->SetNumberOfSegmentsFromSliderEndDrag();
  // The finished stroke keeps the 16 copies it was drawn with; only the waiting set was rebuilt
  // with 6.
  EXPECT_EQ(tool.linesOf(0).size(), 16u);
  EXPECT_EQ(tool.currentLines().size(), 6u);
  // The new set's names end in 0 to 5. A leftover from the former 16 would still answer to the
  // name ending in 6.
  EXPECT_EQ(line("FreeHandMandalaLine-1-6"), nullptr);
  stroke(tool, {50, 50, 0}, {250, 120, 0}, 10);
  EXPECT_EQ(tool.linesOf(1).size(), 6u);
  EXPECT_FLOAT_EQ(line("FreeHandMandalaLine-1-1")->localRotation(), 60);
  // The mirrored tool rebuilds both pencils when it is chosen.
  creator->setDrawerToSymmetry(true);
  EXPECT_EQ(creator->mirroredMandalaDrawer->normalDrawer->currentLines().size(), 6u);
  EXPECT_EQ(creator->mirroredMandalaDrawer->mirroredDrawer->currentLines().size(), 6u);
}

TEST_F(Drawers, ACancelledStrokeLeavesAnEmptySetAndKeepsItsUndoRecord) {
  auto& tool = use(creator->freehandMandalaDrawer, 3);
  tool.DrawBegin(at(0, 100), 0);
  for (int i = 1; i <= 6; ++i)
    tool.DrawMove(at(20.0f * i, 100));
  tool.CancelCurrentDrawingAction();
  EXPECT_EQ(tool.lineCounter, 0);
  EXPECT_TRUE(tool.linePoints[0]->empty());
  for (VectorLine* l : tool.currentLines())
    EXPECT_EQ(l->drawEnd(), 0);
  EXPECT_EQ(dm->undoStack().size(), 1u);
  stroke(tool, {0, 100, 0}, {200, 100, 0}, 8);
  EXPECT_EQ(tool.lineCounter, 1);
}

TEST_F(Drawers, ZoomingBeforeAStrokeGivesItTheNewWidthAndKeepsItsPlace) {
  auto& tool = use(creator->straightLineMandalaDrawer, 1);
  zoom->node().setLocalScale({2, 2, 1});
  // Has to come before the stroke, so that the waiting lines already have the doubled width when
  // it begins.
  zoom->OnZoomChanged();
  stroke(tool, {100, 0, 0}, {300, 0, 0}, 2);
  VectorLine* l = tool.linesOf(0).front();
  EXPECT_FLOAT_EQ(l->lineWidth(), 2 * creator->UnzoomedLineThickness());
  // On screen it lies where the finger went; in the canvas at half the distance.
  EXPECT_NEAR(Vec3::distance(l->node().transformPoint(l->pointList()[1]), at(300, 0)), 0, 1e-2);
  // The end at 300 is 300 / 2 = 150 on the canvas, and 150 + 500 = 650. The grid belongs to the
  // canvas and doesn't depend on the zoom.
  EXPECT_TRUE(creator->gridCell(650, 750));
  zoom->ResetZoom();
  EXPECT_NEAR(Vec3::distance(l->node().transformPoint(l->pointList()[1]), at(150, 0)), 0, 1e-2);
}

TEST_F(Drawers, TouchesInCreatorModeGoToTheActiveTool) {
  dm->drawingEnabled = true;
  creator->setDrawerToStraight(true);
  use(creator->straightLineMandalaDrawer, 4);
  auto frame = [&](const std::function<void(Input&)>& feed) {
    w.input().beginFrame();
    feed(w.input());
    w.stepFixed();
  };
  frame([&](Input& in) { in.touchDown(0, at(0, 100).xy()); });
  for (int i = 1; i <= 5; ++i)
    frame([&](Input& in) { in.touchMove(0, at(40.0f * i, 100).xy()); });
  frame([&](Input& in) { in.touchUp(0); });
  auto& tool = *creator->straightLineMandalaDrawer;
  ASSERT_EQ(tool.lineCounter, 1);
  EXPECT_EQ((*tool.linePoints[0])[0], Vec3(0, 100, 0));
  EXPECT_EQ((*tool.linePoints[0])[1], Vec3(200, 100, 0));
  EXPECT_FALSE(dm->boolCanvasClear);
  EXPECT_EQ(dm->undoStack().size(), 1u);
}

TEST_F(Drawers, FreehandStrokesSnapOntoLinesButNotOntoTheirOwnTail) {
  auto& straight = use(creator->straightLineMandalaDrawer, 1);
  stroke(straight, {100, -300, 0}, {100, 300, 0}, 2);  // a wall at x = 100
  // The wall's own cells, to be compared with the count once the pencil has added its marks.
  const int wall = cellsSet();
  auto& pencil = use(creator->freehandMandalaDrawer, 1);
  // From 6 right of the wall, heading away; ending 10 short of it on the way back.
  pencil.DrawBegin(at(106, 0), 0);
  // Out to x = 200 at height 0, up to height 40, and back to 110, so the stroke ends near the wall
  // but away from its own start.
  const float xs[] = {120, 140, 160, 180, 200, 200, 180, 160, 140, 110};
  const float ys[] = {0, 0, 0, 0, 0, 40, 40, 40, 40, 40};
  for (int i = 0; i < 10; ++i)
    pencil.DrawMove(at(xs[i], ys[i]));
  // Read before DrawEnd, which moves the tool on to its next set.
  const int end = pencil.endIndex;
  pencil.DrawEnd();
  const std::vector<Vec3>& p = *pencil.splinePoints[0];
  // 106 is 6 from the wall and the end at 110 is 10 from it, both within the reach of 15, so both
  // ends land on x = 100.
  EXPECT_EQ(p[0], Vec3(100, 0, 0));
  EXPECT_EQ(p[static_cast<size_t>(end)], Vec3(100, 40, 0));
  // The tail within twice the reach of the end is not in the grid.
  EXPECT_FALSE(creator->gridCell(500 + 120, 750 + 40));
  // The outward part lies far from the end along the stroke and is marked as usual.
  EXPECT_TRUE(creator->gridCell(500 + 150, 750));
  EXPECT_GT(cellsSet(), wall);
}

// ---- on screen ----

bool dark(const Texture& t, int x, int y) {
  // Pixels outside the picture count as not dark, so a turn that leads off the screen is a miss
  // rather than a bad read.
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height()) return false;
  const Color32 c = t.getPixel32(x, y);
  return c.r < 100 && c.g < 100 && c.b < 100;
}

// Of the dark pixels, the share whose turn by `deg` about (cx, cy) is dark within 2 pixels.
double turnedMatch(const Texture& t, float cx, float cy, double deg, int* darkCount) {
  const double a = deg * 3.14159265358979323846 / 180;
  int n = 0, hit = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      if (!dark(t, x, y)) continue;
      ++n;
      const double dx = x - cx, dy = y - cy;
      const int rx = static_cast<int>(std::lround(cx + dx * std::cos(a) - dy * std::sin(a)));
      const int ry = static_cast<int>(std::lround(cy + dx * std::sin(a) + dy * std::cos(a)));
      bool found = false;
      // Searches 5 × 5 pixels around the turned place, because rounding and line edges shift a
      // pixel slightly; both loops stop at the first match.
      for (int ox = -2; ox <= 2 && !found; ++ox)
        for (int oy = -2; oy <= 2 && !found; ++oy)
          found = dark(t, rx + ox, ry + oy);
      hit += found ? 1 : 0;
    }
  *darkCount = n;
  // An empty picture gives 0 instead of a division by zero, so it can't pass a check for a high
  // share.
  return n > 0 ? static_cast<double>(hit) / n : 0;
}

TEST_F(Drawers, AnEightFoldDrawingOnScreenMatchesItselfTurnedByAnEighth) {
  auto& freehand = use(creator->freehandMandalaDrawer, 8);
  // Five tools draw into the same picture, all with 8 copies, so the symmetry has to hold for all
  // of them together.
  freehand.DrawBegin(at(60, 80), 0);
  for (int i = 1; i <= 40; ++i) {
    const float t = static_cast<float>(i) / 40;
    freehand.DrawMove(at(60 + 300 * t, 80 + 120 * std::sin(t * 6.0f)));
  }
  freehand.DrawEnd();
  stroke(use(creator->ellipseMandalaDrawer, 8), {250, 0, 0}, {320, 40, 0}, 3);
  stroke(use(creator->triangleMandalaDrawer, 8), {0, 0, 0}, {40, 90, 0}, 3);
  stroke(use(creator->diamondMandalaDrawer, 8), {0, 0, 0}, {330, 330, 0}, 3);
  auto& mirrored = use(creator->mirroredMandalaDrawer, 8);
  mirrored.DrawBegin(at(0, 380), 0);
  for (int i = 1; i <= 20; ++i)
    mirrored.DrawMove(at(8.0f * i, 380 + 40 * std::sin(static_cast<float>(i) * 0.4f)));
  mirrored.DrawEnd();

  device->renderFrame(w);
  TexturePtr screen = device->readScreen();
  ASSERT_TRUE(screen);
  // If this environment variable names a path, the picture is also written there as a PNG to look
  // at; the checks don't depend on it.
  if (const char* out = std::getenv("CB_MANDALA_PNG")) {
    const auto bytes = encodePng(*screen);
    std::ofstream(out, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  // The lines turn about the zoom container's place on screen, (500, 1125), not about the middle
  // of the screen.
  const Vec3 c = zoom->node().position();
  int darkPixels = 0;
  // 45 degrees is 360 / 8, the step from one copy to the next.
  EXPECT_GT(turnedMatch(*screen, c.x, c.y, 45, &darkPixels), 0.98);
  // Guards the share above: a few stray pixels could match by chance, so the drawing has to cover
  // a fair area.
  EXPECT_GT(darkPixels, 20000);
  // A turn that is not a multiple of an eighth does not match.
  EXPECT_LT(turnedMatch(*screen, c.x, c.y, 22.5, &darkPixels), 0.8);
}

}  // namespace
}  // namespace cb
