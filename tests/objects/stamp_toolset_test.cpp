// The edited stamp's toolset: finger-sized controls that keep off the picture and each other
// on every screen, and the picture reporting itself as the touch's drag target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/eraser_drawer.h"
#include "drawing/zoom_container.h"
#include "object_wiring.h"
#include "objects/object_toolset.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/world.h"
#include "platform/text/fonts.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace cb {
namespace {

// A canvas with its zoom and object layers, the stamp manager, the eraser and the drawing
// controller, on the given screen; the event system made before or after the controller.
struct ToolsetScene {
  explicit ToolsetScene(Screen screen, bool eventsFirst = true) {
    w.screen() = screen;
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
    Node* zoom = w.createNode("ZoomContainer", frame);
    zoom->addComponent<ZoomContainer>();
    Node* layer = w.createNode("StampContainerParent", zoom);
    layer->addComponent<UICanvas>()->setSortingLayer(sorting_layer::Stamps);
    if (eventsFirst) w.createNode("EventSystem")->addComponent<EventSystem>();
    manager = w.createNode("StampManager")->addComponent<StampManager>();
    manager->stampContainerParent = layer->ref();
    w.createNode("eraserDrawerObject")->addComponent<EraserDrawer>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    dm->stampManager = manager;
    if (!eventsFirst) w.createNode("EventSystem")->addComponent<EventSystem>();
    wireObjects(w);
    w.stepFixed();
    dm->drawingEnabled = true;
  }
  ~ToolsetScene() { w.destroyAll(); }
  ToolsetScene(const ToolsetScene&) = delete;
  ToolsetScene& operator=(const ToolsetScene&) = delete;

  // A red square stamp at the middle of the page, alive.
  StampObject* stamp() {
    auto texture = Texture::create(4, 4);
    texture->fill({255, 0, 0, 255});
    const Vec3 at = ZoomContainer::Instance()->node().position();
    StampObject* s = manager->InstantiateStamp(Sprite::create(texture), {at.x, at.y, 0});
    w.stepFixed();
    return s;
  }

  World w;
  StampManager* manager = nullptr;
  DrawerMain* dm = nullptr;
};

TEST(ToolsetHandleFraction, RunsFromEightToFivePercentOfTheHeightAlongTheDiagonal) {
  struct Case {
    float inches;  // the diagonal; 0: the density is unknown
    float f;
  };
  const Case cases[] = {{3, 0.08f},  {3.6f, 0.08f}, {6.8f, 0.065f},
                        {10, 0.05f}, {15, 0.05f},   {0, 0.05f}};
  for (const Case& c : cases) {
    const Screen screen{600, 800, c.inches > 0 ? 1000 / c.inches : 0};
    EXPECT_NEAR(ToolsetHandleFraction(screen), c.f, 1e-5) << c.inches;
  }
}

// Every control is f·H wide on the screen; at the stamp's smallest, first and largest size,
// its disc keeps off the stamp's rectangle and off the other discs.
TEST(StampToolset, TheControlsAreFingerSizedAndKeepOffThePictureAndEachOther) {
  const char* names[] = {"StampDelete", "StampDone", "StampFlipX", "StampFlipY",
                         "StampRotateResizeHandle"};
  const Screen screens[] = {{1080, 1920, 0}, {1080, 1920, 440}, {720, 1280, 160},
                            {480, 800, 240}, {450, 700, 160},   {320, 480, 0}};
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " +
                 std::to_string(screen.dpi));
    ToolsetScene scene(screen);
    StampObject* s = scene.stamp();
    ASSERT_NE(s, nullptr);
    const float h = static_cast<float>(screen.height);
    const float size = ToolsetHandleFraction(screen) * h;
    for (const float side : {s->minHeight, 0.1f * h, s->maxHeight}) {
      SCOPED_TRACE(side);
      s->temporarySizeDelta = {side, side};
      s->OnZoomContainerChanged();
      const Rect picture = rectOf(s->node()).screenBounds();
      std::vector<Vec2> centres;
      for (const char* name : names) {
        Node* control = scene.w.find(name);
        ASSERT_NE(control, nullptr) << name;
        const Rect r = rectOf(*control).screenBounds();
        EXPECT_NEAR(r.width, size, 0.5f) << name;
        const Vec2 c = r.center();
        const Vec2 nearest{std::clamp(c.x, picture.x, picture.xMax()),
                           std::clamp(c.y, picture.y, picture.yMax())};
        EXPECT_GE(Vec2::distance(c, nearest), size * toolset_look::kDiscFraction / 2) << name;
        for (const Vec2 other : centres)
          EXPECT_GE(Vec2::distance(c, other), size * toolset_look::kDiscFraction) << name;
        centres.push_back(c);
      }
    }
  }
}

// Before its first frame a stamp has no size; its toolset waits for it.
TEST(StampToolset, ANewStampShowsItsToolsetOnceItHasItsSize) {
  ToolsetScene scene({1080, 1920, 0});
  auto texture = Texture::create(4, 4);
  StampObject* s = scene.manager->InstantiateStamp(Sprite::create(texture), {540, 1000, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->toolset->activeSelf());
  scene.w.stepFixed();
  EXPECT_TRUE(s->toolset->activeSelf());
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), 192);
}

TEST(StampToolset, EveryIconIsInTheIconFont) {
  const FontPtr icons = Font::find("Material Icons");
  ASSERT_NE(icons, nullptr);
  for (const char* icon : {"delete", "check", "flip", "open_in_full"}) {
    const std::string glyph = ToolsetIconGlyph(icon);
    ASSERT_FALSE(glyph.empty()) << icon;
    EXPECT_TRUE(icons->hasCharacters(glyph)) << icon;
  }
  EXPECT_TRUE(ToolsetIconGlyph("no_such_icon").empty());
}

// A finger down and up within one frame on the picture, with the eraser: the stamp is the
// touch's drag target before the eraser begins, however the scene was put together.
TEST(StampToolset, AOneFrameEraserTapHidesTheStampWhicheverWayTheSceneWasBuilt) {
  for (const bool eventsFirst : {true, false}) {
    SCOPED_TRACE(eventsFirst);
    ToolsetScene scene({1080, 1920, 0}, eventsFirst);
    StampObject* s = scene.stamp();
    ASSERT_NE(s, nullptr);
    scene.dm->ChangeDrawingModeToEraser(true);
    scene.dm->clearUndoStack();
    const Vec2 at{s->node().position().x, s->node().position().y};
    scene.w.input().beginFrame();
    scene.w.input().touchDown(0, at);
    scene.w.input().touchUp(0);
    scene.w.stepFixed();
    EXPECT_FALSE(s->node().activeSelf());
    ASSERT_EQ(scene.dm->undoStack().size(), 1u);
    EXPECT_EQ(scene.dm->undoStack().back().action, UndoAction::RemoveStamp);
  }
}

}  // namespace
}  // namespace cb
