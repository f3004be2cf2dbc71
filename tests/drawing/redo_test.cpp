// Redo over the records of the drawing core: fills, recolourings, strokes, eraser strokes and
// objects hidden by the eraser. A change, undone and redone, gives back its pixels and its
// records; undone and followed by a new change, it cannot be redone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas_wiring.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/eraser_drawer.h"
#include "drawing/fill_drawer.h"
#include "drawing/line_drawer.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "platform/core/log.h"
#include "platform/render/render.h"
#include "redo_check.h"

namespace cb {
namespace {

// A 200 × 250 screen, headless: the canvas is 200 × 200 from y = 50, with a page whose
// boundary map holds the border and a square from (40, 40) to (120, 120).
struct RedoScene {
  static constexpr int W = 200, H = 250, MinY = 50;
  RedoScene() : device(GraphicsDevice::createHeadless(W, H)) {
    setLogEcho(false);
    w.screen() = {W, H, 0};
    w.setGraphics(device.get());
    Node* cam = w.createNode("Main Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color::white());
    cam->addComponent<CameraControl>();
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>();
    zoom = w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    map.assign(W * 200, 0);
    for (int x = 0; x < W; ++x)
      map[x] = map[199 * W + x] = 1;
    for (int y = 0; y < 200; ++y)
      map[y * W] = map[y * W + W - 1] = 1;
    for (int i = 40; i <= 120; ++i)
      map[40 * W + i] = map[120 * W + i] = map[i * W + 40] = map[i * W + 120] = 1;
    fill = w.createNode("fillDrawerObject")->addComponent<FillDrawer>();
    auto* page = addFake<FakeBoundaryMap>(w, "page");
    page->map = &map;
    fill->boundaryMapSource = page;
    brush = w.createNode("lineDrawerObject")->addComponent<LineDrawer>();
    eraser = w.createNode("eraserDrawerObject")->addComponent<EraserDrawer>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    wireDrawing(w);
    frames(3);  // layout, AppStart, the brush's warm-up and its removal
    dm->ClearObjects();
    dm->ChangeDrawingModeToFill(true);  // the fill takes the current colour from here on
  }
  ~RedoScene() {
    w.destroyAll();
    w.setGraphics(nullptr);
  }
  RedoScene(const RedoScene&) = delete;
  RedoScene& operator=(const RedoScene&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i)
      w.stepFixed();
  }
  // Takes canvas coordinates and adds MinY to reach the screen. The colour is set first because
  // the fill picks it up from the DrawerMain, and the order counter rises with each tap, so later
  // changes get a higher order than earlier ones.
  void tap(int x, int y, Color c) {
    dm->ChangeCurColor(c);
    fill->DrawBegin({static_cast<float>(x), static_cast<float>(y + MinY), 0},
                    dm->sortingOrder["Background"]++);
    fill->DrawEnd();
  }
  // Takes screen coordinates, unlike tap(). The moves are evenly spaced and the last one falls on
  // `to`: four moves from (150, 70) to (190, 90) go through (160, 75), (170, 80) and (180, 85).
  void stroke(IDrawer& tool, Vec3 from, Vec3 to, int moves) {
    tool.DrawBegin(from, dm->sortingOrder["Background"]++);
    for (int i = 1; i <= moves; ++i)
      tool.DrawMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    tool.DrawEnd();
  }
  // A red square on the canvas that a touch reports as its drag target, as a stamp does.
  Node* target() {
    Node* n = w.createNode("target", &zoom->node());
    auto texture = Texture::create(20, 20);
    texture->fill({255, 0, 0, 255});
    auto* sr = n->addComponent<SpriteRenderer>();
    sr->setSprite(Sprite::create(texture, {0.5f, 0.5f}, 1, "target"));
    sr->setSortingLayerName("Stamps");
    n->setPosition({150, 200, 0});
    return n;
  }
  std::vector<Color32> pixels() { return screenPixels(w, *device); }

  World w;
  std::unique_ptr<GraphicsDevice> device;
  std::vector<uint8_t> map;
  ZoomContainer* zoom;
  FillDrawer* fill;
  LineDrawer* brush;
  EraserDrawer* eraser;
  DrawerMain* dm;
};

// One row of the table: `before` prepares a fresh scene and its result is the state that undo must
// return to; `change` makes the records under test.
struct Case {
  const char* kind;
  std::function<void(RedoScene&)> before;  // what lies on the canvas already
  std::function<void(RedoScene&)> change;
  // This is also the number of records the change must add, as the test compares the two record
  // lists by it.
  int presses;       // the undo presses the change takes
  bool seen = true;  // whether the change shows on the screen
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 0.6f, 0, 1}, kBlue{0, 0, 1, 1};

const Case kCases[] = {
    {"a fill", [](RedoScene&) {}, [](RedoScene& s) { s.tap(80, 80, kRed); }, 1},
    {"a hidden fill shown again",
     [](RedoScene& s) {
       // The red fill is undone here, so it is waiting to be redone when the blue tap lands in the
       // same square. That tap must end the wait: the test expects no redo right after the change.
       s.tap(80, 80, kRed);
       s.dm->UndoLastDraw();
     },
     [](RedoScene& s) { s.tap(60, 60, kBlue); }, 1},
    {"a recolouring", [](RedoScene& s) { s.tap(80, 80, kRed); },
     [](RedoScene& s) { s.tap(60, 100, kGreen); }, 1},
    {"a fill of the page around a shape", [](RedoScene& s) { s.tap(80, 80, kRed); },
     [](RedoScene& s) { s.tap(10, 10, kBlue); }, 1},
    {"a stroke", [](RedoScene&) {},
     [](RedoScene& s) {
       s.stroke(*s.brush, {20, 80, 0}, {180, 220, 0}, 12);
     },
     1},
    {"a stroke split into lines by its length", [](RedoScene&) {},
     [](RedoScene& s) {
       // At this thickness one long drag leaves three records, so it takes three undo presses and
       // three redo presses to go there and back.
       s.brush->LineThicknessRelativePercentage(30);
       s.stroke(*s.brush, {10, 60, 0}, {190, 240, 0}, 150);
     },
     3},
    {"a rainbow stroke over a fill",
     [](RedoScene& s) {
       s.tap(80, 80, kRed);
       s.brush->ActivateRainbow();
     },
     [](RedoScene& s) {
       s.stroke(*s.brush, {30, 200, 0}, {170, 100, 0}, 10);
     },
     1},
    {"an eraser stroke over a stroke and a fill",
     [](RedoScene& s) {
       s.tap(80, 80, kRed);
       s.stroke(*s.brush, {20, 150, 0}, {180, 150, 0}, 10);
     },
     [](RedoScene& s) {
       // The eraser runs down column 100, which crosses both the stroke at y = 150 and the fill,
       // whose screen area is x 41 to 119 and y 91 to 169.
       s.stroke(*s.eraser, {100, 60, 0}, {100, 240, 0}, 10);
     },
     1},
    {"an object hidden by the eraser's tap", [](RedoScene& s) { s.target(); },
     [](RedoScene& s) {
       // The drag target has to be known before DrawBegin, as a touch would report it first. The
       // tap has no moves and hits the target's own position.
       s.dm->SetDragTarget(s.w.find("target", true));
       s.eraser->DrawBegin({150, 200, 0}, 0);
       s.eraser->DrawEnd();
     },
     1},
    {"a stroke cancelled by a second finger (its record outlives its line)", [](RedoScene&) {},
     [](RedoScene& s) {
       // The cancel stands in for DrawEnd. The record it leaves must still undo and redo in one
       // press, though no pixel changes.
       s.brush->DrawBegin({20, 80, 0}, 0);
       s.brush->DrawMove({60, 120, 0});
       s.brush->DrawMove({100, 160, 0});
       s.brush->CancelCurrentDrawingAction();
     },
     1, false},
};

// Pixels and records are captured before and after the change; undo must give back the first pair
// and redo the second. Each capture follows a world step, so that the change has been processed
// before it is read.
TEST(Redo, EveryRecordOfTheDrawingCoreComesBackAsItWasMade) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    RedoScene s;
    c.before(s);
    s.frames(1);
    const auto pixelsBefore = s.pixels();
    const auto recordsBefore = describeRecords(*s.dm);
    c.change(s);
    s.frames(1);
    const auto pixelsAfter = s.pixels();
    const auto recordsAfter = describeRecords(*s.dm);
    // The presses below rely on this count, so a mismatch stops here. As a fatal assertion it ends
    // the whole test, and the remaining rows do not run.
    ASSERT_EQ(recordsAfter.size(), recordsBefore.size() + static_cast<size_t>(c.presses));
    EXPECT_EQ(pixelsDiffering(pixelsAfter, pixelsBefore) > 0, c.seen);
    EXPECT_FALSE(s.dm->CanRedo());

    // No frame passes between the presses, so several undos in a row must work without a world
    // step to settle them.
    for (int i = 0; i < c.presses; ++i)
      s.dm->UndoLastDraw();
    s.frames(1);
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsBefore), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsBefore);
    EXPECT_TRUE(s.dm->CanRedo());

    for (int i = 0; i < c.presses; ++i)
      s.dm->RedoLastDraw();
    s.frames(1);
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsAfter), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsAfter);
    EXPECT_FALSE(s.dm->CanRedo());
    // Redo has to set the canvas state as well as the records: the canvas is no longer clear and
    // there is something to save, even for the cancelled stroke that shows nothing.
    EXPECT_FALSE(s.dm->boolCanvasClear);
    EXPECT_TRUE(s.dm->boolSaveNecessary);

    // Undone again, then a new change: nothing is left to redo.
    for (int i = 0; i < c.presses; ++i)
      s.dm->UndoLastDraw();
    s.stroke(*s.brush, {150, 70, 0}, {190, 90, 0}, 4);
    s.frames(1);
    EXPECT_FALSE(s.dm->CanRedo());
    const auto pixelsNew = s.pixels();
    const auto recordsNew = describeRecords(*s.dm);
    // Called although CanRedo() is false: a stale record left behind by the new stroke would show
    // up here as a change in the pixels or the records.
    s.dm->RedoLastDraw();
    s.frames(1);
    EXPECT_EQ(pixelsDiffering(s.pixels(), pixelsNew), 0);
    EXPECT_EQ(describeRecords(*s.dm), recordsNew);
  }
}

TEST(Redo, UndoneLinesWaitAsideAndGoWhenTheyCanNoLongerComeBack) {
  RedoScene s;
  s.stroke(*s.brush, {20, 80, 0}, {180, 220, 0}, 8);
  Node* line = s.dm->undoStack().back().undoObject.get();
  ASSERT_NE(line, nullptr);
  Node* canvasFrame = line->parent();
  const int place = line->siblingIndex();
  s.dm->UndoLastDraw();
  ASSERT_TRUE(s.dm->undoStack().empty());
  EXPECT_FALSE(line->activeInHierarchy());
  s.dm->RedoLastDraw();
  EXPECT_EQ(line->parent(), canvasFrame);
  EXPECT_EQ(line->siblingIndex(), place);
  EXPECT_TRUE(line->activeInHierarchy());

  // A new change drops it for good; so does clearing the canvas.
  const Ref<Node> kept = line->ref();
  s.dm->UndoLastDraw();
  s.tap(80, 80, kRed);
  EXPECT_EQ(kept.get(), nullptr);
  s.stroke(*s.brush, {20, 80, 0}, {180, 220, 0}, 8);
  const Ref<Node> second = s.dm->undoStack().back().undoObject;
  s.dm->UndoLastDraw();
  s.dm->ClearObjects();
  EXPECT_EQ(second.get(), nullptr);
  EXPECT_FALSE(s.dm->CanRedo());

  // Redo with nothing to redo does nothing and says so.
  LogCapture logged;
  s.dm->RedoLastDraw();
  EXPECT_TRUE(logged.has("RedoStack.Count == 0"));
}

TEST(Redo, TheRedoStateIsAnnouncedWhenItChanges) {
  RedoScene s;
  std::vector<bool> announced;
  s.dm->undoHistory().OnRedoAvailable.add([&](bool on) { announced.push_back(on); });
  s.tap(80, 80, kRed);
  s.tap(10, 10, kBlue);
  s.dm->UndoLastDraw();
  s.dm->UndoLastDraw();  // still available: no news
  s.dm->RedoLastDraw();
  s.dm->RedoLastDraw();
  s.dm->UndoLastDraw();
  s.tap(60, 60, kGreen);
  EXPECT_EQ(announced, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace cb
