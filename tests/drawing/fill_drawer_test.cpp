#include "drawing/fill_drawer.h"
#include "canvas_wiring.h"

#include <gtest/gtest.h>

#include <vector>

#include "drawing/canvas_background.h"
#include "drawing/drawer_main.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "platform/render/render.h"

namespace cb {
namespace {

// A 100 × 125 screen with 20 % free below: the canvas is 100 × 100 from y = 25.
struct FillFixture : ::testing::Test {
  static constexpr int W = 100, H = 100, MinY = 25;
  FillFixture() {
    w.screen() = {W, 125, 0};
    map.assign(W * H, 0);
    for (int x = 0; x < W; ++x)
      map[x] = map[(H - 1) * W + x] = 1;  // the canvas border
    for (int y = 0; y < H; ++y)
      map[y * W] = map[y * W + W - 1] = 1;
    Node* frame = w.createNode("canvas");
    frame->addComponent<CanvasBackground>();
    w.createNode("ZoomContainer", frame)->addComponent<ZoomContainer>();
    fill = w.createNode("fillDrawerObject")->addComponent<FillDrawer>();
    auto* page = addFake<FakeBoundaryMap>(w, "page");
    page->map = &map;
    fill->boundaryMapSource = page;
    dm = w.createNode("DrawerMain")->addComponent<DrawerMain>();
    wireDrawing(w);
    w.stepFixed();
    dm->ClearObjects();
    dm->ChangeCurColor(Color{1, 0, 0, 1});
    dm->ChangeDrawingModeToFill(true);
  }

  // A one-pixel square outline from (x0, y0) to (x1, y1), canvas pixels.
  void square(int x0, int y0, int x1, int y1) {
    for (int x = x0; x <= x1; ++x)
      map[y0 * W + x] = map[y1 * W + x] = 1;
    for (int y = y0; y <= y1; ++y)
      map[y * W + x0] = map[y * W + x1] = 1;
    fill->resetProcessColor();
  }
  void tap(int x, int y, Color c) {
    if (!(dm->CurColor() == c)) dm->ChangeCurColor(c);
    fill->DrawBegin({static_cast<float>(x), static_cast<float>(y + MinY), 0},
                    dm->sortingOrder["Background"]++);
    fill->DrawEnd();
  }
  int objectAt(int x, int y) const { return fill->fillObjectForPixel[y * W + x]; }
  Node* object(int k) const { return fill->fillObjects[static_cast<size_t>(k - 1)].get(); }
  Color tint(int k) const { return object(k)->getComponent<SpriteRenderer>()->color(); }

  World w;
  std::vector<uint8_t> map;
  FillDrawer* fill;
  DrawerMain* dm;
};

TEST_F(FillFixture, ATapFillsExactlyTheShapeAndItsRim) {
  square(20, 30, 40, 50);
  tap(30, 40, {1, 0, 0, 1});
  int inside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const bool inShape = x >= 20 && x <= 40 && y >= 30 && y <= 50;
      const bool corner = (x == 20 || x == 40) && (y == 30 || y == 50);
      const bool expected = inShape && !corner;  // the rim is reached sideways and vertically
      EXPECT_EQ(objectAt(x, y) == 1, expected) << x << "," << y;
      inside += objectAt(x, y) == 1;
    }
  EXPECT_EQ(inside, 21 * 21 - 4);
  Node* o = object(1);
  EXPECT_EQ(o->name(), "fillObject_0");
  EXPECT_EQ(o->tag(), "FillObject");
  const SpritePtr& sprite = o->getComponent<SpriteRenderer>()->sprite();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture->width(), 40 + 3 - (20 + 1 - 3));  // maxX is the right rim
  // The texel of pixel (21, 31) is white, one outside the shape transparent.
  const int left = 20 + 1 - 3, bottom = 30 + 1 - 3;
  EXPECT_EQ(sprite->texture->getPixel32(21 - left, 31 - bottom), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(sprite->texture->getPixel32(19 - left, 31 - bottom).a, 0);
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::CreateFloodfillObject);
  EXPECT_EQ(fill->fillObjects.size(), 2u);  // and the next one is prepared
}

TEST_F(FillFixture, RecolourFrontOnlyAndUndoRoundTrips) {
  square(20, 30, 40, 50);
  tap(30, 40, {1, 0, 0, 1});
  const size_t records = dm->undoStack().size();
  tap(25, 35, {1, 0, 0, 1});  // same colour: to the front only
  EXPECT_EQ(dm->undoStack().size(), records);
  EXPECT_EQ(object(1)->getComponent<SpriteRenderer>()->sortingOrder(), 1);
  tap(25, 35, {0, 1, 0, 1});  // recolour
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::ChangeColorOfObject);
  EXPECT_EQ(tint(1), (Color{0, 1, 0, 1}));
  EXPECT_EQ(fill->fillObjects.size(), 2u);  // no new flood after the colour change
  dm->UndoLastDraw();
  EXPECT_EQ(tint(1), (Color{1, 0, 0, 1}));
  dm->UndoLastDraw();
  EXPECT_FALSE(object(1)->activeSelf());
  tap(30, 40, {0, 0, 1, 1});  // the hidden fill comes back in the new colour
  EXPECT_TRUE(object(1)->activeSelf());
  EXPECT_EQ(tint(1), (Color{0, 0, 1, 1}));
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::CreateFloodfillObject);
  EXPECT_EQ(fill->fillObjects.size(), 2u);
}

TEST_F(FillFixture, ATapOnALineMovesToTheRegionInOrderRightLeftAboveBelow) {
  // A vertical line at x = 50 splits the canvas; a tap on it goes right first.
  for (int y = 0; y < H; ++y)
    map[y * W + 50] = 1;
  fill->resetProcessColor();
  EXPECT_EQ(fill->SeekStartPixel(40 * W + 50), 40 * W + 51);
  tap(50, 40, {1, 0, 0, 1});
  EXPECT_EQ(objectAt(70, 40), 1);
  EXPECT_EQ(objectAt(30, 40), 0);
  // A thick line: nothing fillable within 4 pixels does nothing.
  for (int y = 0; y < H; ++y)
    for (int x = 10; x <= 20; ++x)
      map[y * W + x] = 1;
  fill->resetProcessColor();
  const size_t before = fill->fillObjects.size();
  tap(15, 40, {0, 1, 0, 1});
  EXPECT_EQ(fill->fillObjects.size(), before);
  // A tap near the bottom rows is taken as it is.
  EXPECT_EQ(fill->SeekStartPixel(2 * W + 15), 2 * W + 15);
}

TEST_F(FillFixture, ARegionAtTheCanvasEdgeGetsAMarginOfOne) {
  for (int x = 0; x < W; ++x)
    map[60 * W + x] = 1;  // a horizontal line across
  fill->resetProcessColor();
  tap(50, 30, {1, 0, 0, 1});
  const SpritePtr& sprite = object(1)->getComponent<SpriteRenderer>()->sprite();
  // Columns 1..98 are fillable: left = 1 - 1, right = 98 + 1 (the border column stops it).
  EXPECT_EQ(sprite->texture->width(), (99 + 1) - 0);
  EXPECT_EQ(objectAt(0, 30), 1);  // the border pixel belongs to the mask
  EXPECT_EQ(objectAt(50, 70), 0);
}

TEST_F(FillFixture, TheFillFollowsTheZoom) {
  square(20, 30, 40, 50);
  ZoomContainer* zoom = ZoomContainer::Instance();
  zoom->node().setLocalScale({2, 2, 1});
  zoom->KeepWithinScreenBorders();
  // Under a zoom of 2 about the canvas centre, canvas pixel (30, 40) shows at
  // (50 + (30 - 50) * 2, 25 + 50 + (40 - 50) * 2).
  tap(10, 30 + 0, {1, 0, 0, 1});
  EXPECT_EQ(objectAt(30, 40), 1);
  EXPECT_EQ(object(1)->parent(), &zoom->node());
}

// A wall down the canvas with a break of five rows. With gaps closed a tap fills its own side
// only; the seal is ready when the size is chosen, before the tap. An undone fill of another
// size floods anew with the size chosen now, one of the same size comes back as before.
TEST_F(FillFixture, WithGapsClosedATapStopsAtABreakAndAnUndoneFillOfAnotherSizeFloodsAnew) {
  for (int y = 0; y < H; ++y)
    for (int x = 50; x <= 52; ++x)
      if (y < 40 || y >= 45) map[y * W + x] = 1;
  fill->BoundaryMapScanned();
  fill->resetProcessColor();
  EXPECT_EQ(fill->gapSeal.gap(), 0);  // nothing is worked out while it is off
  tap(20, 60, {1, 0, 0, 1});
  EXPECT_EQ(objectAt(80, 60), 1);  // the plain fill runs through the break
  dm->UndoLastDraw();
  ASSERT_FALSE(object(1)->activeSelf());

  fill->SetGapSize(8);
  EXPECT_EQ(fill->GapSize(), 8);
  EXPECT_EQ(fill->gapSeal.gap(), 8);
  tap(20, 60, {0, 1, 0, 1});
  ASSERT_EQ(fill->fillObjects.size(), 3u);
  EXPECT_FALSE(object(1)->activeSelf());
  EXPECT_EQ(objectAt(20, 60), 2);
  EXPECT_EQ(objectAt(49, 10), 2);  // up to the wall
  EXPECT_EQ(objectAt(50, 10), 2);  // and its rim
  EXPECT_EQ(objectAt(53, 10), 1);  // the other side still belongs to the undone fill
  EXPECT_EQ(dm->undoStack().back().action, UndoAction::CreateFloodfillObject);
  EXPECT_LE(object(2)->getComponent<SpriteRenderer>()->sprite()->texture->width(), 52 + 3);

  tap(80, 60, {0, 0, 1, 1});  // on the undone plain fill: flooded anew, this side only
  ASSERT_EQ(fill->fillObjects.size(), 4u);
  EXPECT_EQ(objectAt(80, 60), 3);
  EXPECT_EQ(objectAt(20, 60), 2);
  dm->UndoLastDraw();
  tap(80, 60, {1, 0, 0, 1});  // undone with this size: it comes back
  EXPECT_EQ(fill->fillObjects.size(), 4u);
  EXPECT_TRUE(object(3)->activeSelf());
  EXPECT_EQ(tint(3), (Color{1, 0, 0, 1}));

  fill->SetGapSize(3);  // not a size there is: off
  EXPECT_EQ(fill->GapSize(), 0);
  EXPECT_EQ(fill->gapSeal.gap(), 0);
  // A new scan with gaps closed works the seal out again.
  fill->SetGapSize(4);
  map[10 * W + 20] = 1;
  fill->BoundaryMapScanned();
  EXPECT_EQ(fill->gapSeal.gap(), 4);
  EXPECT_EQ(fill->gapSeal.regionOf(10 * W + 20), -1);
}

}  // namespace
}  // namespace cb
