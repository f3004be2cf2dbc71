#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "object_wiring.h"
#include "objects/stamp_drawer.h"
#include "objects/stamp_manager.h"
#include "objects/stamp_object.h"
#include "objects/stamp_selection_button.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"

namespace cb {
namespace {

// Neighbouring cells lie 192 apart, a tenth of the 1920 height. The middle column is at 1080 / 2 =
// 540 and the top row at 2 * (1920 / 3) + 192 = 1472. Cells run left to right, then down, and the
// tenth call is back at the first.
TEST(StampSpawnGrid, TapsFillThreeRowsOfThreeOnATallPhoneThenStartAgain) {
  World w;
  w.screen().width = 1080;
  w.screen().height = 1920;
  auto* stamps = w.createNode("StampManager")->addComponent<StampManager>();
  w.stepFixed();
  EXPECT_EQ(stamps->maxStampsOnEachAxis.x, 3);
  const float expected[][2] = {{348, 1472}, {540, 1472}, {732, 1472}, {348, 1280}, {540, 1280},
                               {732, 1280}, {348, 1088}, {540, 1088}, {732, 1088}, {348, 1472}};
  for (const auto& e : expected) {
    const Vec3 p = stamps->GetNextPositionOnSpawnGrid();
    EXPECT_FLOAT_EQ(p.x, e[0]);
    EXPECT_FLOAT_EQ(p.y, e[1]);
    EXPECT_EQ(p.z, -2);
  }
  // The tenth call returned the first cell again and this one takes the second, so without the
  // reset the next x would be 732.
  stamps->GetNextPositionOnSpawnGrid();
  stamps->ResetStampSpawnGrid();
  EXPECT_FLOAT_EQ(stamps->GetNextPositionOnSpawnGrid().x, 348);
}

TEST(StampSpawnGrid, AWindowTooNarrowForOneCellStillHasOneColumn) {
  World w;
  w.screen().width = 100;
  w.screen().height = 1000;
  auto* stamps = w.createNode("StampManager")->addComponent<StampManager>();
  w.stepFixed();
  EXPECT_EQ(stamps->maxStampsOnEachAxis.x, 1);
  const Vec3 first = stamps->GetNextPositionOnSpawnGrid();
  const Vec3 second = stamps->GetNextPositionOnSpawnGrid();
  EXPECT_FLOAT_EQ(first.x, 50);
  EXPECT_FLOAT_EQ(first.y, 766);  // 2 * (1000 / 3) + 100
  EXPECT_FLOAT_EQ(second.x, 50);
  // With a single column the second stamp already drops a row: 766 - 100 = 666.
  EXPECT_FLOAT_EQ(second.y, 666);
}

// The distance is the straight line and the limit is inclusive: 18 and 24 give exactly 30, while
// 22 and 22 give about 31.1 although neither axis passes 30.
TEST(StampSelectionButton, AReleaseUpToThirtyPixelsFromThePressIsATap) {
  struct Case {
    Vec3 release;
    bool tap;
  };
  const Vec3 press{500, 300, 0};
  const Case cases[] = {
      {{500, 300, 0}, true},  {{530, 300, 0}, true},  {{500, 270, 0}, true},
      {{518, 324, 0}, true},  // 30 pixels on a slant
      {{531, 300, 0}, false}, {{500, 331, 0}, false}, {{522, 322, 0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StampSelectionButton::IsTap(press, c.release), c.tap)
        << c.release.x << "," << c.release.y;
}

// Press a bar button, move the finger along the bar, release: a stamp is placed on the grid
// exactly when the release is within 30 pixels.
TEST(StampSelectionButton, OnlyATapPlacesTheChosenStamp) {
  for (const auto& [dx, placed] : {std::pair{30.0f, true}, std::pair{31.0f, false}}) {
    World w;
    w.screen() = {1080, 1920, 0};
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
    Node* layer = w.createNode("objects", w.createNode("ZoomContainer", frame));
    layer->parent()->addComponent<ZoomContainer>();
    auto* manager = w.createNode("StampManager")->addComponent<StampManager>();
    manager->stampContainerParent = layer->ref();
    auto* drawer = w.createNode("stampDrawerObject")->addComponent<StampDrawer>();
    auto* dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    Node* buttonNode = w.createNode("General stamps_hearts_1");
    w.createNode("image", buttonNode)
        ->addComponent<Image>()
        ->setSprite(Sprite::create(Texture::create(4, 4), {0.5f, 0.5f}, 1, "hearts"));
    std::vector<std::string> events;
    manager->OnUsageEvent.add(
        [&events](const std::string& k, const std::string& v) { events.push_back(k + " " + v); });
    auto* button = buttonNode->addComponent<StampSelectionButton>();
    button->stampDrawer = drawer->ref<StampDrawer>();
    wireObjects(w);
    w.stepFixed();

    const Vec2 press{500, 100};
    w.input().beginFrame();
    w.input().touchDown(0, press);
    PointerEvent e;
    e.position = press;
    button->onPointerDown(e);
    w.stepFixed();
    EXPECT_TRUE(dm->StampMotherTouched());
    w.input().beginFrame();
    w.input().touchMove(0, {press.x + dx, press.y});
    w.stepFixed();
    w.input().beginFrame();
    w.input().touchUp(0);
    w.stepFixed();
    w.stepFixed();

    EXPECT_EQ(layer->childCount(), placed ? 1u : 0u) << dx;
    if (!placed) {
      EXPECT_TRUE(events.empty());
    }
    EXPECT_FALSE(button->wasButtonClicked);
    EXPECT_FALSE(dm->StampMotherTouched());
    if (placed) {
      const StampObject* s = manager->StampInEditMode();
      ASSERT_NE(s, nullptr);
      EXPECT_FLOAT_EQ(s->ContainerRectPositionX(), 348);
      EXPECT_FLOAT_EQ(s->ContainerRectPositionY(), 1472);
      EXPECT_FALSE(dm->boolCanvasClear);
      EXPECT_EQ(events,
                (std::vector<std::string>{"StampAction AddedNewStamp", "StampAdded hearts"}));
      // The snapshot was taken: leaving edit mode unchanged records nothing more.
      manager->DeactivateStampEditMode(false);
      EXPECT_EQ(dm->undoStack().size(), 1u);
    }
  }
}

}  // namespace
}  // namespace cb
