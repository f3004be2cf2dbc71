/*
 * Sets up rectangle transforms under parents of known size and compares the resulting screen
 * rectangles with figures worked out by hand. Parents come from the fixture's box, whose
 * bottom-left anchors and pivot make local and screen pixels agree until a scale is applied. The
 * tests then change offsets, scale, rotation, parent size or canvas scale and read the bounds
 * again.
 */
#include "platform/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_fixture.h"

namespace cb::test {
namespace {

using RectTransformTest = UiWorld;

// The comparison allows a thousandth of a pixel for each field, because anchors, scale and
// rotation leave float rounding behind.
void expectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

// A child of a 400 × 200 parent whose pivot is its centre, placed at (100, 100) on screen.
TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectangle) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;
  };
  // Anchors pick a point or span of the parent, position moves the pivot from there, and size is
  // added to the span. Centred: the parent's middle is (300, 200), less half of 100 × 50, giving
  // (250, 175). Inset stretch: 400 - 20 = 380 wide, and the central pivot splits the 20 evenly, so
  // the left edge is 110.
  const Case cases[] = {
      {"centred point anchors",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {250, 175, 100, 50}},
      {"bottom-left anchor and pivot",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       {110, 120, 100, 50}},
      {"top-right anchor and pivot",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {390, 230, 100, 50}},
      {"stretch with inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -40},
       {110, 120, 380, 160}},
      {"stretch across, pivot top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 60},
       {100, 240, 400, 60}},
  };
  Node* parent = box("parent", {100, 100, 400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = world.createNode("child", parent);
    auto& rt = rectOf(*n);
    rt.set(c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    expectRect(rt.screenBounds(), c.screen);
    EXPECT_EQ(rt.anchoredPosition(), c.position);
    world.destroy(n);
  }
}

TEST_F(RectTransformTest, OffsetsMoveTheCornersRelativeToTheAnchors) {
  Node* parent = box("parent", {0, 0, 400, 200});
  auto& rt = rectOf(*world.createNode("child", parent));
  // The pivot is off centre on purpose: the corners must land by their offsets whatever the pivot
  // is.
  rt.set({0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
  rt.setOffsetMin({10, 20});
  rt.setOffsetMax({-30, -40});
  // The top-right corner is (400 - 30, 200 - 40) = (370, 160), so the size is 360 × 140.
  expectRect(rt.screenBounds(), {10, 20, 360, 140});
  EXPECT_EQ(rt.offsetMin(), Vec2(10, 20));
  EXPECT_EQ(rt.offsetMax(), Vec2(-30, -40));
  EXPECT_EQ(rt.sizeDelta(), Vec2(-40, -60));
  rt.stretch(5, 6, 7, 8);
  // The insets run left, bottom, right, top: 400 - 5 - 7 = 388 and 200 - 6 - 8 = 186.
  expectRect(rt.screenBounds(), {5, 6, 388, 186});
}

TEST_F(RectTransformTest, NestedScaleAndRotationCarryToTheCorners) {
  Node* parent = box("parent", {100, 100, 200, 200});
  parent->setLocalScale({2, 2, 1});
  auto& rt = rectOf(*world.createNode("child", parent));
  rt.set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 10});
  // The parent's pivot is its bottom-left (100, 100); the child's centre is 110 along,
  // scaled by 2: 320 on screen.
  expectRect(rt.screenBounds(), {300, 290, 40, 20});
  rt.node().setLocalRotation(90);
  expectRect(rt.screenBounds(), {310, 280, 20, 40});
  // After the quarter turn about (320, 300) the box is 20 wide and 40 high. This point was outside
  // before the turn, and the next one was inside.
  EXPECT_TRUE(rt.containsScreenPoint({320, 315}));
  EXPECT_FALSE(rt.containsScreenPoint({335, 300}));
}

TEST_F(RectTransformTest, ResizingTheParentKeepsAnchoredPositionsAndStretchesChildren) {
  Node* parent = box("parent", {0, 0, 400, 200});
  auto& stretched = rectOf(*world.createNode("stretched", parent));
  stretched.stretch(10, 10, 10, 10);
  auto& corner = rectOf(*world.createNode("corner", &stretched.node()));
  corner.set({1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50});
  rectOf(*parent).setSizeDelta({600, 300});
  expectRect(stretched.screenBounds(), {10, 10, 580, 280});
  // The stretched parent's top-right corner is now (590, 290); less 5 and then 50 each way gives
  // (535, 235).
  expectRect(corner.screenBounds(), {535, 235, 50, 50});
  EXPECT_EQ(corner.anchoredPosition(), Vec2(-5, -5));
  // Moving the node directly is seen as a new anchored position.
  corner.node().setLocalPosition({0, 0, 0});
  // Local position counts from the parent's central pivot, and the top-right anchor lies (290,
  // 140) from it, hence the negative values.
  EXPECT_EQ(corner.anchoredPosition(), Vec2(-290, -140));
}

TEST_F(RectTransformTest, CanvasRootFollowsTheScreenAndScaleFactor) {
  auto& rt = rectOf(*root);
  expectRect(rt.screenBounds(), {0, 0, 1080, 1920});
  canvas->setScaleFactor(2);
  // The factor divides the canvas's own units, 1080 / 2 = 540, while its rectangle on screen stays
  // the same.
  EXPECT_EQ(rt.size(), Vec2(540, 960));
  expectRect(rt.screenBounds(), {0, 0, 1080, 1920});
  world.screen().width = 720;
  frame();
  EXPECT_EQ(rt.size().x, 360);
}

}  // namespace
}  // namespace cb::test
