// Redo of the creator's strokes: each tool's lines come back with the snapping cells they set,
// a mirrored stroke's two halves at once; undone and followed by a new stroke, a stroke
// cannot be redone.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mandala_scene.h"
#include "redo_check.h"

namespace cb {
namespace {

using RedoCreator = MandalaScene;

// A snapshot of what undo and redo have to restore. It holds copies, so it stays as it was while
// the scene goes on changing.
struct CreatorState {
  std::vector<Color32> pixels;
  std::vector<std::string> records;
  std::vector<int> cells;  // x × height + y of every set cell
  // The cells each stroke set, under the stroke's number; undo needs these lists to clear exactly
  // its own cells, so redo has to bring them back as well.
  std::map<int, std::vector<Vec2>> cellLists;
  bool ok = false;
};

// Renders the scene to get the pixels. The tests run a step before calling it, so that the lines
// are up to date.
CreatorState stateOf(RedoCreator& s) {
  CreatorState st;
  st.pixels = screenPixels(s.w, *s.device);
  st.records = describeRecords(*s.dm);
  // The column counts for 1500 and the row for 1: cell (650, 750) is stored as 975750. The scan
  // runs in ascending order, so two equal grids give equal vectors.
  for (int x = 0; x < s.creator->gridWidth(); ++x)
    for (int y = 0; y < s.creator->gridHeight(); ++y)
      if (s.creator->gridCell(x, y)) st.cells.push_back(x * s.creator->gridHeight() + y);
  st.cellLists = s.creator->undoLinepointerPoints;
  st.ok = s.creator->IsMandalaAvailableForColoring();
  return st;
}

void expectSame(const CreatorState& a, const CreatorState& b) {
  EXPECT_EQ(pixelsDiffering(a.pixels, b.pixels), 0);
  EXPECT_EQ(a.records, b.records);
  EXPECT_EQ(a.cells, b.cells);
  // With the sizes equal, finding every key of one map in the other is enough to show that neither
  // has an extra list.
  EXPECT_EQ(a.cellLists.size(), b.cellLists.size());
  for (const auto& [n, list] : a.cellLists) {
    const auto other = b.cellLists.find(n);
    // A failed ASSERT leaves this helper but not the calling test. It also keeps the lines below
    // from using an end iterator.
    ASSERT_NE(other, b.cellLists.end()) << n;
    ASSERT_EQ(list.size(), other->second.size()) << n;
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_TRUE(list[i] == other->second[i]) << n << " " << i;
  }
  EXPECT_EQ(a.ok, b.ok);
}

TEST_F(RedoCreator, EveryToolsStrokeComesBackWithItsSnappingCells) {
  // Each change receives the fixture and draws with one tool; the loop below takes every one of
  // them through the same undo and redo.
  struct Case {
    const char* kind;
    std::function<void(RedoCreator&)> change;
    int presses;  // undo presses the change takes
  };
  const Case cases[] = {
      {"a freehand stroke",
       [](RedoCreator& s) {
         auto& tool = s.use(s.creator->freehandMandalaDrawer, 8);
         s.stroke(tool, {60, 40, 0}, {260, 180, 0}, 12);
       },
       1},
      {"a straight line",
       [](RedoCreator& s) {
         s.stroke(s.use(s.creator->straightLineMandalaDrawer, 4), {30, 20, 0}, {300, 90, 0}, 3);
       },
       1},
      {"an ellipse",
       [](RedoCreator& s) {
         s.stroke(s.use(s.creator->ellipseMandalaDrawer, 5), {0, 0, 0}, {120, 70, 0}, 3);
       },
       1},
      {"a triangle",
       [](RedoCreator& s) {
         s.stroke(s.use(s.creator->triangleMandalaDrawer, 3), {50, 50, 0}, {200, 150, 0}, 3);
       },
       1},
      {"a mirrored stroke: two records, one press",
       [](RedoCreator& s) {
         auto& tool = s.use(s.creator->mirroredMandalaDrawer, 6);
         tool.DrawBegin(s.at(120, 160), 0);
         // Each move goes 10 to the right, more than the line width of 6.5625, so none is dropped
         // as too short.
         for (int i = 1; i <= 20; ++i)
           tool.DrawMove(s.at(120 + 10.0f * i, 160 + 4.0f * static_cast<float>(i % 3)));
         tool.DrawEnd();
       },
       1},
      {"a long mirrored stroke: two pieces of two halves",
       [](RedoCreator& s) {
         auto& tool = s.use(s.creator->mirroredMandalaDrawer, 2);
         tool.DrawBegin(s.at(100, 0), 0);
         // The angle grows by 0.08 a step on a radius above 100, so the points lie at least 8
         // apart and all are accepted. 200 of them are too many for one set, and the stroke goes
         // on in a second.
         for (int i = 1; i <= 200; ++i) {
           const float a = static_cast<float>(i) * 0.08f, r = 100.0f + static_cast<float>(i);
           tool.DrawMove(s.at(r * std::cos(a), r * std::sin(a)));
         }
         tool.DrawEnd();
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Every case begins with an empty drawing; otherwise its snapping and its records would depend
    // on the cases before it.
    dm->ClearObjects();
    // An earlier stroke lies there already; the change may snap to it.
    stroke(use(creator->straightLineMandalaDrawer, 3), {40, -250, 0}, {40, 250, 0}, 2);
    w.stepFixed();
    const CreatorState before = stateOf(*this);
    c.change(*this);
    w.stepFixed();
    const CreatorState after = stateOf(*this);
    // The change must show both on screen and in the grid; if it did nothing, the comparisons
    // after undo and redo would hold trivially.
    EXPECT_GT(pixelsDiffering(after.pixels, before.pixels), 0);
    EXPECT_GT(after.cells.size(), before.cells.size());

    for (int i = 0; i < c.presses; ++i)
      dm->UndoLastDraw();
    w.stepFixed();
    // Undo must leave no trace: the cells, their lists and the record list are compared as well as
    // the picture.
    expectSame(stateOf(*this), before);
    for (int i = 0; i < c.presses; ++i)
      dm->RedoLastDraw();
    w.stepFixed();
    expectSame(stateOf(*this), after);
    // As many redos as undos, so the list of undone strokes is used up.
    EXPECT_FALSE(dm->CanRedo());

    // Undone again, then a new stroke: nothing is left to redo.
    for (int i = 0; i < c.presses; ++i)
      dm->UndoLastDraw();
    // Drawn while undone strokes are still waiting; finishing it has to drop them.
    stroke(use(creator->straightLineMandalaDrawer, 2), {-300, 100, 0}, {-100, 200, 0}, 2);
    w.stepFixed();
    const CreatorState fresh = stateOf(*this);
    EXPECT_FALSE(dm->CanRedo());
    // A redo with nothing to bring back must change nothing, neither on screen nor in the history.
    dm->RedoLastDraw();
    w.stepFixed();
    expectSame(stateOf(*this), fresh);
  }
}

TEST_F(RedoCreator, ARedoneLineIsSnappedToAndTheOkButtonFollows) {
  auto& tool = use(creator->straightLineMandalaDrawer, 1);
  stroke(tool, {100, -200, 0}, {100, 200, 0}, 2);
  dm->UndoLastDraw();
  EXPECT_FALSE(creator->IsMandalaAvailableForColoring());
  // Redo has to raise the OK state again just as a stroke does, since the undo of the only stroke
  // lowered it.
  dm->RedoLastDraw();
  EXPECT_TRUE(creator->IsMandalaAvailableForColoring());
  // A stroke starting 8 beside the redone line, heading away, starts on it.
  stroke(tool, {108, 0, 0}, {291, 0, 0}, 3);
  // lineCounter is the number of the waiting set, so the stroke just finished is one below it. Its
  // start moved from 108 to 100, which needs the redone line's cells back in the grid.
  EXPECT_EQ((*tool.linePoints[static_cast<size_t>(tool.lineCounter - 1)])[0], Vec3(100, 0, 0));
}

}  // namespace
}  // namespace cb
