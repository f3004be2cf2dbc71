/*
 * Zooms a ZoomContainer inside a canvas frame through the static zoomAbout, and checks the point
 * that stays fixed and both scale limits. The world is stepped once first so that the components
 * have started.
 */
#include "shell/desktop_shortcuts.h"

#include <gtest/gtest.h>

#include "drawing/canvas_background.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace cb {
namespace {

TEST(DesktopShortcuts, TheWheelZoomsAboutThePointerWithinTheClamps) {
  World w;
  w.screen() = {1080, 1920, 0};
  Node* frame = w.createNode("canvas");
  frame->addComponent<CanvasBackground>()->bottomPercentageFree = 20;
  Node* zoomNode = w.createNode("ZoomContainer", frame);
  auto* zoom = zoomNode->addComponent<ZoomContainer>();
  w.stepFixed();

  const Vec3 pointer{300, 1000, 0};
  // Taken before the zoom, because this same local point must map back to the pointer afterwards.
  const Vec3 local = zoomNode->inverseTransformPoint(pointer);
  DesktopShortcuts::zoomAbout(pointer, 2);
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 2);
  const Vec3 after = zoomNode->transformPoint(local);  // the point under the pointer stays
  EXPECT_NEAR(after.x, pointer.x, 1e-3);
  EXPECT_NEAR(after.y, pointer.y, 1e-3);
  EXPECT_FALSE(zoom->Zooming());

  DesktopShortcuts::zoomAbout(pointer, 100);
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 6);
  DesktopShortcuts::zoomAbout(pointer, 0.001f);
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1);
  // At scale 1 the page is centred again: 1080 / 2 = 540, and 80 % of 1920 is 1536, half of which
  // is 768.
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{540, 768, 0}));
}

}  // namespace
}  // namespace cb
