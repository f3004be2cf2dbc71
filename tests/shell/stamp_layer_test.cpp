// Stamps in the colouring scene: drawn over the page and under the interface, edited with
// the toolset's controls, and tapped away with the eraser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "colouring_scene.h"
#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_lists.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/io/files.h"
#include "platform/io/preferences.h"
#include "platform/io/resources.h"
#include "platform/render/graphics.h"
#include "platform/ui/rect_transform.h"
#include "shell/canvas_scene.h"
#include "shell/window_manager.h"

namespace cb {
namespace {

class StampLayer : public ColouringScene {
 protected:
  StampLayer() : ColouringScene("cb-stamp-layer") {}
  void frame(const std::function<void(Input&)>& feed) {
    w.input().beginFrame();
    feed(w.input());
    w.stepFixed();
  }
  // The centre of the named active object on the screen, as a script's `press` finds it.
  Vec2 centreOf(const std::string& name) {
    Node* n = w.find(name);
    if (n == nullptr) {
      ADD_FAILURE() << "no active " << name;
      return {};
    }
    return rectOf(*n).screenBounds().center();
  }
  // Down, held a frame, up: a script's `tap` and `press`.
  void tapAt(Vec2 at) {
    frame([&](Input& in) { in.touchDown(0, at); });
    frames(1);
    frame([](Input& in) { in.touchUp(0); });
  }
  void press(const std::string& name) { tapAt(centreOf(name)); }
  // A finger down at `from`, moved in `steps` even frames to `to`, then lifted.
  void dragFinger(Vec2 from, Vec2 to, int steps) {
    frame([&](Input& in) { in.touchDown(0, from); });
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(steps);
      frame([&](Input& in) { in.touchMove(0, from + (to - from) * t); });
    }
    frame([](Input& in) { in.touchUp(0); });
  }
  // The zoom layer at `zoom`, about its own position; a stamp placed from the bar in the
  // middle of the page, in edit mode.
  StampObject* placeStamp(float zoom = 1) {
    ZoomContainer* container = ZoomContainer::Instance();
    container->node().setLocalScale({zoom, zoom, 1});
    container->OnZoomChanged();
    w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Stamp", false);
    frames(10);
    press(std::string(kSortedStamps[0]));
    StampObject* stamp = StampManager::Instance()->StampInEditMode();
    if (stamp != nullptr) stamp->node().setPosition(container->node().position());
    frames(1);
    return stamp;
  }
};

TEST_F(StampLayer, AStampShowsOverThePageUnderTheToolBandAndRetiredPicturesStillLoad) {
  auto red = Texture::create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      red->setPixel32(x, y, {255, 0, 0, 255});
  StampManager* stamps = StampManager::Instance();
  ASSERT_NE(stamps, nullptr);
  const float bandTop = static_cast<float>(CanvasBackground::Instance()->canvasMinY);
  stamps->InstantiateStamp(Sprite::create(red, {0.5f, 0.5f}, 1, "red"), {540, 1000, 0});
  stamps->InstantiateStamp(Sprite::create(red, {0.5f, 0.5f}, 1, "red"), {540, bandTop - 40, 0});
  stamps->DeactivateStampEditMode(false);
  w.input().beginFrame();
  w.stepFixed();
  device->renderFrame(w);
  TexturePtr shot = device->readScreen();
  EXPECT_EQ(shot->getPixel32(540, 1000), (Color32{255, 0, 0, 255}));
  EXPECT_NE(shot->getPixel32(540, static_cast<int>(bandTop) - 60), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->getPixel32(540, static_cast<int>(bandTop) + 30), (Color32{255, 0, 0, 255}));
  // A retired picture still comes back for a saved stamp that uses it.
  EXPECT_NE(stamps->InstantiateStamp(StampSaveObject(100, 1000, 100, 100, 0.0f, 1.0f, 1.0f,
                                                     "General stamps_flowers_3", 0)),
            nullptr);
  EXPECT_EQ(stamps->InstantiateStamp(
                StampSaveObject(100, 1000, 100, 100, 0.0f, 1.0f, 1.0f, "General stamps_none", 0)),
            nullptr);
}

// The bar holds one button per shipped stamp, named after its picture: the sorted names first,
// then the rest in load order; the first is the stamp tool's chosen stamp, and a tap on a
// button places that stamp.
TEST_F(StampLayer, TheStampBarLeadsWithTheSortedStampsAndATapPlacesOne) {
  StampManager* stamps = StampManager::Instance();
  ASSERT_NE(stamps, nullptr);
  Node* panel = stamps->stampsPanel.get();
  ASSERT_NE(panel, nullptr);
  const std::vector<Node*> buttons = panel->children();
  const size_t shipped =
      resources().sheet("Stampsheet/Theme").size() + resources().sheet("Stampsheet/Common").size();
  ASSERT_EQ(buttons.size(), shipped);
  ASSERT_GE(buttons.size(), kSortedStamps.size());
  for (size_t i = 0; i < kSortedStamps.size(); ++i)
    EXPECT_EQ(buttons[i]->name(), kSortedStamps[i]) << i;
  auto* drawer = w.findObjectOfType<StampDrawer>(true);
  ASSERT_NE(drawer, nullptr);
  EXPECT_EQ(drawer->StampTemplate(), buttons[0]);

  // A press and a release on the first button: the stamp lands on the grid's first cell.
  w.findObjectOfType<WindowManager>(true)->ActivateDrawingToolButton("Stamp", false);
  frames(10);
  const Rect r = rectOf(*buttons[0]).screenBounds();
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  for (int step = 0; step < 4; ++step) {
    w.input().beginFrame();
    if (step == 0) w.input().touchDown(0, at);
    if (step == 2) w.input().touchUp(0);
    w.stepFixed();
  }
  ASSERT_NE(stamps->StampInEditMode(), nullptr);
  EXPECT_EQ(stamps->StampInEditMode()->SpriteName(), kSortedStamps[0]);
}

// Each named control of the edited stamp's toolset, pressed as a script presses it: the flips,
// done and delete, at zoom 1 and 2. Only the edited stamp's controls are there to press, and
// a press never drags the stamp.
TEST_F(StampLayer, TheToolsetButtonsFlipFinishAndDeleteAtEveryZoom) {
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    StampManager* stamps = StampManager::Instance();
    DrawerMain* dm = DrawerMain::Instance();
    StampObject* other = placeStamp(zoom);
    ASSERT_NE(other, nullptr);
    other->node().setPosition(other->node().position() + Vec3{-300, 300, 0});
    StampObject* s = placeStamp(zoom);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s, other);
    const Vec3 at = s->node().position();
    // The toolset keeps its size on the screen: the done button is f·H wide.
    EXPECT_NEAR(rectOf(*w.find("StampDone")).screenBounds().width, 0.05f * 1920, 0.5f);

    press("StampFlipX");
    EXPECT_EQ(s->FlipX(), -1);
    press("StampFlipY");
    EXPECT_EQ(s->FlipY(), -1);
    EXPECT_EQ(other->FlipX(), 1);
    EXPECT_EQ(s->node().position().x, at.x);
    EXPECT_EQ(s->node().position().y, at.y);
    EXPECT_EQ(stamps->StampInEditMode(), s);

    dm->clearUndoStack();
    press("StampDone");
    EXPECT_FALSE(stamps->IsStampInEditMode());
    EXPECT_EQ(w.find("StampDone"), nullptr);
    ASSERT_EQ(dm->undoStack().size(), 1u);
    EXPECT_EQ(dm->undoStack().back().action, UndoAction::ChangeStamp);

    // A tap on the picture selects it again; delete hides it, undo shows it.
    tapAt({at.x, at.y});
    ASSERT_EQ(stamps->StampInEditMode(), s);
    press("StampDelete");
    EXPECT_FALSE(s->node().activeSelf());
    EXPECT_FALSE(stamps->IsStampInEditMode());
    EXPECT_EQ(dm->undoStack().back().action, UndoAction::RemoveStamp);
    press("UndoButton");
    EXPECT_TRUE(s->node().activeSelf());
    EXPECT_EQ(s->FlipY(), -1);

    dm->ClearCanvas();
    frames(1);
  }
}

// The handle, held and carried twice as far from the centre and then a quarter round: the
// stamp doubles its size and turns with it, and does not move; its controls stay upright.
TEST_F(StampLayer, DraggingTheHandleTurnsAndResizesTheStampAtEveryZoom) {
  for (const float zoom : {1.0f, 2.0f}) {
    SCOPED_TRACE(zoom);
    StampObject* s = placeStamp(zoom);
    ASSERT_NE(s, nullptr);
    const Vec3 at = s->node().position();
    const float before = s->ContainerRectSizeDeltaX() / zoom;
    const Vec2 grip = centreOf("StampRotateResizeHandle");
    const Vec2 v = grip - Vec2{at.x, at.y};
    frame([&](Input& in) { in.touchDown(0, grip); });
    for (int i = 1; i <= 12; ++i) {
      const float out = 1 + static_cast<float>(std::min(i, 6)) / 6;
      const float turn = static_cast<float>(std::max(i - 6, 0)) / 6 * 1.5707964f;
      const Vec2 r{v.x * std::cos(turn) - v.y * std::sin(turn),
                   v.x * std::sin(turn) + v.y * std::cos(turn)};
      frame([&](Input& in) { in.touchMove(0, Vec2{at.x, at.y} + r * out); });
    }
    frame([](Input& in) { in.touchUp(0); });
    EXPECT_FALSE(s->usingRotateResizeTool);
    EXPECT_NEAR(s->ContainerRectRotationZ(), 90, 0.01);
    const float done = std::fmod(w.find("StampDone")->rotation() + 360, 360);
    EXPECT_NEAR(std::min(done, 360 - done), 0, 0.01);
    EXPECT_NEAR(s->ContainerRectSizeDeltaX() / zoom, 2 * before, 0.01);
    EXPECT_NEAR(s->ContainerRectSizeDeltaY() / zoom, 2 * before, 0.01);
    EXPECT_EQ(s->node().position().x, at.x);
    EXPECT_EQ(s->node().position().y, at.y);
    EXPECT_EQ(StampManager::Instance()->StampInEditMode(), s);
    DrawerMain::Instance()->ClearCanvas();
    frames(1);
  }
}

// With the eraser, a quick tap on a stamp's picture hides the stamp (undo shows it), a press
// held while moving paints over the page and keeps the stamp, and a tap beside it paints a dot.
TEST_F(StampLayer, TheEraserTapsAStampAwayAndPaintsWhenHeld) {
  StampObject* s = placeStamp();
  ASSERT_NE(s, nullptr);
  press("StampDone");
  press("EraserButton");
  DrawerMain* dm = DrawerMain::Instance();
  ASSERT_EQ(dm->ActiveDrawingMode(), DrawingModes::erase);
  dm->clearUndoStack();
  const Vec2 at{s->node().position().x, s->node().position().y};

  // A tap held a frame, and one whose finger goes down and up within a frame.
  for (const bool oneFrame : {false, true}) {
    SCOPED_TRACE(oneFrame);
    if (oneFrame) {
      frame([&](Input& in) {
        in.touchDown(0, at);
        in.touchUp(0);
      });
    } else {
      frame([&](Input& in) { in.touchDown(0, at); });
      EXPECT_EQ(dm->DragTarget(), &s->node());
      EXPECT_FALSE(dm->BeginOverGui());
      frames(1);
      frame([](Input& in) { in.touchUp(0); });
    }
    EXPECT_FALSE(s->node().activeSelf());
    EXPECT_EQ(dm->DragTarget(), nullptr);
    ASSERT_EQ(dm->undoStack().size(), 1u);
    EXPECT_EQ(dm->undoStack().back().action, UndoAction::RemoveStamp);
    press("UndoButton");
    EXPECT_TRUE(s->node().activeSelf());
    EXPECT_TRUE(dm->undoStack().empty());
  }

  // Over a third of a second of moving: a stroke from where the finger was at 0.2 s.
  dragFinger(at, at + Vec2{300, 0}, 12);
  EXPECT_TRUE(s->node().activeSelf());
  ASSERT_EQ(dm->undoStack().size(), 1u);
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::CreateObject);

  // Beside the stamp: a white dot on the page.
  const Vec2 beside = at + Vec2{-350, -350};
  tapAt(beside);
  ASSERT_EQ(dm->undoStack().size(), 2u);
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::CreateObject);
  EXPECT_TRUE(s->node().activeSelf());
}

// A stamp dragged and lifted stays where it was lifted when the next touch, on a button of the
// tool row, comes down in the very next frame: that touch starts a gesture of its own.
TEST_F(StampLayer, ATouchRightAfterALiftDoesNotDragTheStampOn) {
  StampObject* stamp = placeStamp();
  ASSERT_NE(stamp, nullptr);
  const Vec2 from = stamp->node().position().xy();
  dragFinger(from, {300, 700}, 12);
  const Vec3 lifted = stamp->node().position();
  EXPECT_NEAR(lifted.x, 300, 1);
  press("TextButton");
  frames(2);
  EXPECT_EQ(stamp->node().position().x, lifted.x);
  EXPECT_EQ(stamp->node().position().y, lifted.y);
}

}  // namespace
}  // namespace cb
