#include "shell/desktop_shortcuts.h"
#include "canvas_wiring.h"

#include <gtest/gtest.h>

#include <string>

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
  wireDrawing(w);
  w.stepFixed();

  const Vec3 pointer{300, 1000, 0};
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
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{540, 768, 0}));
}

TEST(DesktopShortcuts, PlusAndMinusStepTheSizeFromFineToBroadWithinFewPresses) {
  struct Case {
    int from, direction, to;
  };
  for (const Case c : {Case{100, 1, 120}, Case{100, -1, 85}, Case{150, 1, 170}, Case{150, -1, 140},
                       Case{600, 1, 600}, Case{20, -1, 20}, Case{700, -1, 600}, Case{10, 1, 20}}) {
    SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.direction));
    EXPECT_EQ(DesktopShortcuts::stepSize(c.from, c.direction), c.to);
  }
  // From the default to either end in a handful of presses.
  int size = 100, presses = 0;
  for (; size < 600 && presses < 50; ++presses)
    size = DesktopShortcuts::stepSize(size, 1);
  EXPECT_EQ(size, 600);
  EXPECT_LE(presses, 12);
  for (presses = 0; size > 20 && presses < 50; ++presses)
    size = DesktopShortcuts::stepSize(size, -1);
  EXPECT_EQ(size, 20);
  EXPECT_LE(presses, 20);
}

}  // namespace
}  // namespace cb
