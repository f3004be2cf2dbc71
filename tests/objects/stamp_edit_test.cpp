#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "object_wiring.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace cb {
namespace {

// A phone-sized canvas with its zoom layer, the object layer, the stamp tool, and two bar
// buttons showing pictures.
struct StampFixture : ::testing::Test {
  StampFixture() {
    w.screen() = {1080, 1920, 0};
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
    Node* zoom = w.createNode("ZoomContainer", frame);
    zoom->addComponent<ZoomContainer>();
    layer = w.createNode("StampContainerParent", zoom);
    layer->addComponent<UICanvas>()->setSortingLayer(sorting_layer::Stamps);
    w.createNode("EventSystem")->addComponent<EventSystem>();
    manager = w.createNode("StampManager")->addComponent<StampManager>();
    manager->stampContainerParent = layer->ref();
    manager->OnUsageEvent.add(
        [this](const std::string& k, const std::string& v) { events.push_back(k + " " + v); });
    drawer = w.createNode("stampDrawerObject")->addComponent<StampDrawer>();
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    dm->stampManager = manager;
    for (const char* name : {"General stamps_hearts_1", "General stamps_smileys_2"}) {
      Node* button = w.createNode(name);
      auto* picture = w.createNode("image", button)->addComponent<Image>();
      auto texture = Texture::create(4, 4);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          texture->setPixel32(x, y, {255, 0, 0, 255});
      picture->setSprite(Sprite::create(texture, {0.5f, 0.5f}, 1, name));
      buttons.push_back(button);
    }
    wireObjects(w);
    w.stepFixed();
  }

  // Chooses a bar button and taps it: the stamp goes on the grid, a frame passes.
  StampObject* tapStamp(int button = 0) {
    drawer->StampTemplate(buttons[static_cast<size_t>(button)]);
    drawer->DrawBegin({0, 0, 0}, 0);
    StampObject* s = manager->StampInEditMode();
    if (s != nullptr) s->startRoutine(s->CreateUndoStackObject());
    w.stepFixed();
    return s;
  }
  std::vector<UndoAction> actions() const {
    std::vector<UndoAction> a;
    for (const auto& r : dm->undoStack())
      a.push_back(r.action);
    return a;
  }

  World w;
  Node* layer = nullptr;
  StampManager* manager = nullptr;
  StampDrawer* drawer = nullptr;
  DrawerMain* dm = nullptr;
  std::vector<Node*> buttons;
  std::vector<std::string> events;
};

TEST_F(StampFixture, ATappedStampLandsOnTheGridAsATenthOfTheScreenInEditMode) {
  StampObject* s = tapStamp();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->node().parent(), layer);
  EXPECT_FLOAT_EQ(s->ContainerRectPositionX(), 348);
  EXPECT_FLOAT_EQ(s->ContainerRectPositionY(), 1472);
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), 192);
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaY(), 192);
  EXPECT_EQ(s->SpriteName(), "General stamps_hearts_1");
  EXPECT_TRUE(manager->IsStampInEditMode());
  EXPECT_TRUE(manager->IsStampDragable());
  EXPECT_TRUE(s->toolset->activeSelf());
  EXPECT_EQ(actions(), std::vector<UndoAction>{UndoAction::CreateStamp});
  EXPECT_TRUE(dm->boolSaveNecessary);
  // The choice is used up: a second touch places nothing.
  drawer->DrawBegin({500, 900, 0}, 0);
  EXPECT_EQ(layer->childCount(), 1u);

  // Placed and left unchanged: no change step; undo of the creation removes it.
  manager->DeactivateStampEditMode(false);
  EXPECT_FALSE(s->toolset->activeSelf());
  EXPECT_EQ(actions(), std::vector<UndoAction>{UndoAction::CreateStamp});
  dm->UndoLastDraw();
  EXPECT_EQ(layer->childCount(), 0u);
}

TEST_F(StampFixture, SelectingAStampBehindBringsItToTheFrontAndUndoPutsItBack) {
  StampObject* back = tapStamp(0);
  StampObject* front = tapStamp(1);
  manager->DeactivateStampEditMode(false);
  ASSERT_EQ(back->SortingOrder(), 0);
  dm->clearUndoStack();

  manager->ActivateStampEditMode(back, false);
  w.stepFixed();
  EXPECT_EQ(back->SortingOrder(), 1);
  EXPECT_EQ(front->SortingOrder(), 0);
  manager->DeactivateStampEditMode(false);
  EXPECT_EQ(actions(), std::vector<UndoAction>{UndoAction::ChangeStamp});
  dm->UndoLastDraw();
  EXPECT_EQ(back->SortingOrder(), 0);
}

TEST_F(StampFixture, UndoInEditModeRestoresTheStampAsItEnteredEditMode) {
  StampObject* s = tapStamp();
  const Vec3 at = s->node().localPosition();
  s->node().setPosition({600, 1300, 0});
  s->node().setLocalRotation(40);
  s->FlipOnXAxis(false);
  rectOf(s->node()).setSizeDelta({300, 250});

  dm->UndoLastDraw();  // leaves edit mode, which records the change, then undoes it
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_EQ(s->node().localPosition().x, at.x);
  EXPECT_EQ(s->node().localPosition().y, at.y);
  EXPECT_EQ(s->ContainerRectRotationZ(), 0);
  EXPECT_EQ(s->FlipX(), 1);
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), 192);
  EXPECT_EQ(actions(), std::vector<UndoAction>{UndoAction::CreateStamp});
}

TEST_F(StampFixture, ADeletedStampComesBackUnchangedOnUndo) {
  StampObject* s = tapStamp();
  s->node().setLocalRotation(15);
  s->FlipOnYAxis();
  manager->DeactivateStampEditMode(false);
  manager->ActivateStampEditMode(s, false);
  w.stepFixed();
  const Vec3 at = s->node().position();

  events.clear();
  s->DeleteActiveStamp();
  EXPECT_EQ(events, std::vector<std::string>{"StampAction Deleted"});
  EXPECT_FALSE(s->node().activeSelf());
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_EQ(actions().back(), UndoAction::RemoveStamp);
  dm->UndoLastDraw();
  EXPECT_TRUE(s->node().activeSelf());
  EXPECT_EQ(s->node().position().x, at.x);
  EXPECT_EQ(s->node().position().y, at.y);
  EXPECT_EQ(s->ContainerRectRotationZ(), 15);
  EXPECT_EQ(s->FlipY(), -1);
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), 192);
}

TEST_F(StampFixture, SavedStampsComeBackFlippedAndSizedAsTheirRecordsSay) {
  const StampSaveObject records[] = {
      {100, 900, 200, 150, 90.0f, 1.0f, -1.0f, "General stamps_hearts_1", 0},
      {300, 900, 40, 30, std::nullopt, std::nullopt, std::nullopt, "General stamps_smileys_2", 1},
      {500, 900, 40, 30, 0.0f, 1.0f, 1.0f, "General stamps_gone", 2},
      {700, 900, 5000, 10, 0.0f, -1.0f, 1.0f, "General stamps_hearts_1", 3},
      {NAN, 900, INFINITY, 100, NAN, 1.0f, 1.0f, "General stamps_hearts_1", 4},
  };
  std::vector<StampObject*> made;
  for (const auto& r : records)
    made.push_back(manager->InstantiateStamp(r));
  w.stepFixed();
  ASSERT_NE(made[0], nullptr);
  ASSERT_NE(made[1], nullptr);
  EXPECT_EQ(made[2], nullptr);  // the picture is no longer shipped: skipped, others kept
  ASSERT_NE(made[3], nullptr);
  ASSERT_NE(made[4], nullptr);
  EXPECT_EQ(layer->childCount(), 4u);
  EXPECT_TRUE(dm->undoStack().empty());
  EXPECT_FALSE(manager->IsStampInEditMode());

  EXPECT_EQ(made[0]->FlipX(), 1);
  EXPECT_EQ(made[0]->FlipY(), -1);
  EXPECT_EQ(made[0]->ContainerRectRotationZ(), 90);
  EXPECT_FLOAT_EQ(made[0]->ContainerRectSizeDeltaX(), 200);
  EXPECT_FLOAT_EQ(made[0]->ContainerRectPositionX(), 100);
  // An older record: 3.92 times its size on this screen.
  EXPECT_FLOAT_EQ(made[1]->ContainerRectSizeDeltaX(), 40 * 3.92f);
  EXPECT_FLOAT_EQ(made[1]->ContainerRectSizeDeltaY(), 30 * 3.92f);
  // Sizes stay within the stamp's limits.
  EXPECT_FLOAT_EQ(made[3]->ContainerRectSizeDeltaX(), made[3]->maxHeight);
  EXPECT_FLOAT_EQ(made[3]->ContainerRectSizeDeltaY(), made[3]->minHeight);
  EXPECT_EQ(made[3]->FlipX(), -1);
  EXPECT_TRUE(events.empty());  // flips on loading are not the user's
  // Numbers that are not finite read as 0; the stamp stays on the page at its smallest.
  EXPECT_EQ(made[4]->ContainerRectPositionX(), 0);
  EXPECT_EQ(made[4]->ContainerRectRotationZ(), 0);
  EXPECT_FLOAT_EQ(made[4]->ContainerRectSizeDeltaX(), made[4]->minHeight);
  EXPECT_FLOAT_EQ(made[4]->ContainerRectSizeDeltaY(), 100);

  // What saving writes reads back as the same stamp.
  const StampSaveObject again = made[0]->ToSaveObject(0);
  EXPECT_EQ(again.flipY, -1.0f);
  EXPECT_EQ(again.rotZ, 90.0f);
  EXPECT_EQ(again.spriteName, "General stamps_hearts_1");
}

TEST_F(StampFixture, AMoveThatWouldLeaveThePageIsStoppedPerAxis) {
  // The page area here: x 0 to 1080, y 518.4 to 1785.6; the stamp is 192 square.
  struct Case {
    Vec3 to;
    Vec2 expected;
  };
  const Case cases[] = {
      {{600, 1200, 0}, {600, 1200}},   // free
      {{-500, 1200, 0}, {540, 1200}},  // x stopped at the left
      {{600, 1700, 0}, {600, 1150}},   // y stopped at the top
      {{1100, 400, 0}, {540, 1150}},   // both stopped
      {{984, 615, 0}, {984, 615}},     // the outline just inside the corner
  };
  StampObject* s = tapStamp();
  for (const Case& c : cases) {
    s->node().setPosition({540, 1150, 0});
    manager->SetPosition(c.to);
    EXPECT_FLOAT_EQ(s->ContainerRectPositionX(), c.expected.x) << c.to.x << "," << c.to.y;
    EXPECT_FLOAT_EQ(s->ContainerRectPositionY(), c.expected.y) << c.to.x << "," << c.to.y;
  }
}

// The handle is held at the bottom-right corner and the finger goes out, in, past the centre
// and round; at zoom 1 the stamp keeps between minHeight and maxHeight of the screen height.
TEST_F(StampFixture, TheHandleTurnsAndResizesWithinTheSizeLimits) {
  StampObject* s = tapStamp();
  s->node().setPosition({540, 1150, 0});
  ASSERT_EQ(s->ToolsetHandles.size(), 1u);
  Node* handle = s->ToolsetHandles.front().get();
  ASSERT_NE(handle, nullptr);
  EXPECT_GT(handle->localPosition().x, 0);
  EXPECT_FLOAT_EQ(handle->localPosition().y, -handle->localPosition().x);
  const Vec2 centre{540, 1150};
  w.input().beginFrame();
  w.input().touchDown(0, centre + Vec2{96, -96});
  s->OnClickStampRotateResizeHandle(*handle);
  w.stepFixed();
  EXPECT_TRUE(manager->UsingRotateResizeTool());
  EXPECT_FALSE(manager->IsStampDragable());

  struct Step {
    Vec2 finger;  // from the centre
    float size, rotation;
  };
  const Step steps[] = {
      {{192, -192}, 384, 0},    // twice as far: twice the size
      {{2000, -2000}, 768, 0},  // far out: the largest size
      {{10, -10}, 768, 0},      // too near the centre: no resize
      {{60, -60}, 96, 0},       // near: the smallest size
      {{60, 60}, 96, 90},       // a quarter round
  };
  for (const Step& st : steps) {
    w.input().beginFrame();
    w.input().touchMove(0, centre + st.finger);
    w.stepFixed();
    EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), st.size) << st.finger.x << "," << st.finger.y;
    EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaY(), st.size) << st.finger.x << "," << st.finger.y;
    EXPECT_NEAR(s->ContainerRectRotationZ(), st.rotation, 1e-3) << st.finger.x;
  }
  s->OnReleaseStampRotateResizeHandle();
  EXPECT_TRUE(manager->IsStampDragable());
  manager->DeactivateStampEditMode(false);
  EXPECT_EQ(actions().back(), UndoAction::ChangeStamp);
}

TEST_F(StampFixture, UnderZoomTheStampGrowsWithThePageAndItsFrameKeepsItsSize) {
  StampObject* s = tapStamp();
  Node* zoom = layer->parent();
  zoom->setLocalScale({2, 2, 1});
  zoom->getComponent<ZoomContainer>()->OnZoomChanged();
  EXPECT_FLOAT_EQ(s->node().localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(s->ContainerRectSizeDeltaX(), 384);
  EXPECT_FLOAT_EQ(s->node().lossyScale().x, 1);
}

TEST_F(StampFixture, APressOnAStampSelectsItOnlyInStampOrTextMode) {
  StampObject* first = tapStamp(0);
  StampObject* second = tapStamp(1);
  manager->DeactivateStampEditMode(false);
  first->ActivateEditMode();
  EXPECT_FALSE(manager->IsStampInEditMode());  // line mode
  dm->ChangeDrawingModeToText(true);
  first->ActivateEditMode();
  EXPECT_EQ(dm->ActiveDrawingMode(), DrawingModes::stamp);
  EXPECT_EQ(manager->StampInEditMode(), first);
  second->ActivateEditMode();
  EXPECT_EQ(manager->StampInEditMode(), second);
}

// Through the drawing controller: a finger on the stamp drags it by the point it took, and a
// touch on the bare page ends edit mode.
TEST_F(StampFixture, TheFingerDragsTheEditedStampAndATouchElsewhereDeselectsIt) {
  dm->drawingEnabled = true;
  dm->ChangeDrawingModeToStamp(true);
  StampObject* s = tapStamp();
  const auto frame = [&](const std::function<void(Input&)>& feed) {
    w.input().beginFrame();
    feed(w.input());
    w.stepFixed();
  };
  frame([](Input& in) { in.touchDown(0, {360, 1480}); });
  EXPECT_TRUE(manager->IsStampInEditMode());
  EXPECT_TRUE(manager->IsStampUnderRaycast());
  EXPECT_EQ(manager->StampUnderRaycast(), s);
  frame([](Input& in) { in.touchMove(0, {400, 1400}); });
  EXPECT_FLOAT_EQ(s->ContainerRectPositionX(), 388);
  EXPECT_FLOAT_EQ(s->ContainerRectPositionY(), 1392);
  frame([](Input& in) { in.touchUp(0); });
  frame([](Input& in) { in.touchDown(0, {800, 800}); });
  EXPECT_FALSE(manager->IsStampInEditMode());
  EXPECT_FALSE(manager->IsStampUnderRaycast());
  frame([](Input& in) { in.touchUp(0); });
  EXPECT_EQ(actions(), (std::vector<UndoAction>{UndoAction::CreateStamp, UndoAction::ChangeStamp}));
}

TEST_F(StampFixture, TheDeselectWobbleSettlesAndNeverBlursTheFlip) {
  StampObject* s = tapStamp();
  s->FlipOnXAxis(false);
  manager->DeactivateStampEditMode(false);
  Node& picture = s->stampImage->node();
  w.stepFixed();
  w.stepFixed();
  EXPECT_NE(picture.localScale().x, -1);  // swinging
  EXPECT_EQ(s->FlipX(), -1);
  EXPECT_EQ(s->ToSaveObject(0).flipX, -1.0f);
  // Selected again mid-swing: the snapshot sees the scale at rest, so leaving changes nothing.
  const size_t steps = dm->undoStack().size();
  manager->ActivateStampEditMode(s, false);
  w.stepFixed();
  EXPECT_EQ(picture.localScale().x, -1);
  manager->DeactivateStampEditMode(false);
  EXPECT_EQ(dm->undoStack().size(), steps);
  for (int i = 0; i < 20; ++i)
    w.stepFixed();
  EXPECT_EQ(picture.localScale().x, -1);
  EXPECT_EQ(picture.localScale().y, 1);
}

TEST_F(StampFixture, ClearingRemovesEveryStampHiddenOrNot) {
  tapStamp(0);
  StampObject* hidden = tapStamp(1);
  hidden->DeleteActiveStamp();
  drawer->ClearObjects();
  EXPECT_EQ(layer->childCount(), 0u);
  EXPECT_FALSE(manager->IsStampInEditMode());
}

}  // namespace
}  // namespace cb
