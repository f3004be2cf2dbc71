#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas_wiring.h"
#include "drawing/camera_control.h"
#include "drawing/canvas_background.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "fake_parts.h"
#include "platform/core/log.h"
#include "platform/render/render.h"

namespace cb {
namespace {

struct CanvasFixture : ::testing::Test {
  CanvasFixture() {
    w.screen() = {1080, 1920, 0};
    frame = w.createNode("canvasFrame");
    background = frame->addComponent<CanvasBackground>();
    banner = addFake<FakeBanner>(w, "adverts");
    background->advertising = banner;
    zoomNode = w.createNode("ZoomContainer", frame);
    zoom = zoomNode->addComponent<ZoomContainer>();
    wireDrawing(w);
  }
  void layout(int height, float percentFree, float bannerPermille) {
    w.screen().height = height;
    background->bottomPercentageFree = percentFree;
    banner->permille = bannerPermille;
    background->setCanvasSizes();
  }
  World w;
  FakeBanner* banner;
  Node* frame;
  CanvasBackground* background;
  Node* zoomNode;
  ZoomContainer* zoom;
};

TEST_F(CanvasFixture, LayoutBands) {
  struct Case {
    int height;
    float free, banner;
    int bannerPx, minY, canvasH;
  };
  // The banner is taken off first and the free percentage applies to the rest. For 2000 with 80
  // per mille the banner is 160, the free band is 20 % of 1840 = 368, so minY is 528 and the
  // canvas gets 1472. For 1001 the 250.25 becomes 250 and the canvas takes the remaining 751, so
  // no pixel row is lost.
  for (const Case& c : {Case{1920, 20, 0, 0, 384, 1536}, Case{2000, 20, 80, 160, 528, 1472},
                        Case{1000, 0, 0, 0, 0, 1000}, Case{1001, 25, 0, 0, 250, 751}}) {
    layout(c.height, c.free, c.banner);
    EXPECT_EQ(background->bannerHeightPixels, c.bannerPx) << c.height;
    EXPECT_EQ(background->canvasMinY, c.minY) << c.height;
    EXPECT_EQ(background->canvasHeight, c.canvasH) << c.height;
    EXPECT_EQ(frame->position(), (Vec3{0, static_cast<float>(c.minY), 0}));
  }
}

TEST_F(CanvasFixture, LayoutNotifiesInOrderAndLogs) {
  LogCapture cap;
  std::vector<std::string> order;
  // The screens note the backdrop; each listener notes itself.
  struct Backdrop : FakeScreenFlow {
    std::vector<std::string>* order = nullptr;
    void ShowColoringCanvasBackground(bool on) override { order->push_back(on ? "show" : "hide"); }
  };
  auto* screens = addFake<Backdrop>(w, "screens");
  screens->order = &order;
  background->screens = screens;
  auto* fill = w.createNode("fillDrawerObject")->addComponent<FillDrawer>();
  wireDrawing(w);
  auto fillSized = [&] { return fill->canvasHeight == 1536 ? " (fill sized)" : ""; };
  auto listener = [&](std::function<void(int)> onChange) {
    auto* l = addFake<FakeSizeListener>(w, "listener");
    l->onChange = std::move(onChange);
    return l;
  };
  background->pageLoader = listener([&](int) { order.push_back("coloring"); });
  background->mandalaCreator =
      listener([&](int) { order.push_back(std::string("creator") + fillSized()); });
  background->drawingStore =
      listener([&](int) { order.push_back(std::string("saveload") + fillSized()); });
  banner->onChange = [&](int) { order.push_back("adverts"); };
  background->rotationCenter =
      listener([&](int ch) { order.push_back("rotation " + std::to_string(ch)); });
  zoom->OnZoomChanged.add([&] { order.push_back("zoom"); });
  Node* camNode = w.createNode("Main Camera");
  auto* cam = camNode->addComponent<Camera>();
  camNode->addComponent<CameraControl>();
  w.screen().height = 1081;
  layout(1081, 20, 0);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 540.5f);  // the camera follows every layout
  order.clear();
  layout(1920, 20, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"show", "coloring", "creator", "saveload (fill sized)",
                                             "adverts", "zoom", "rotation 1536", "hide"}));
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 960);
  EXPECT_TRUE(cap.has("Screentest height: 1920"));
}

TEST_F(CanvasFixture, RelayoutOnlyWhenHeightChangedOffTheCanvas) {
  layout(1920, 20, 0);
  auto* screens = addFake<FakeScreenFlow>(w, "screens");
  screens->canvasShown = true;
  background->screens = screens;
  // A reference to the fake's own flag, so assigning to it later changes what the background sees.
  bool& onCanvas = screens->canvasShown;
  LogCapture cap;
  // Set directly and not through layout(), which would resize the canvas itself and leave the
  // check nothing to notice.
  w.screen().height = 1000;
  background->checkChangedScreenHeight();
  EXPECT_EQ(background->canvasHeight, 1536);  // the canvas keeps its size while shown
  onCanvas = false;
  background->checkChangedScreenHeight();
  EXPECT_EQ(background->canvasHeight, 800);
  EXPECT_TRUE(cap.has("Canvasheight changed"));
  // The same height is checked again, so a second message would mean the new height had not been
  // remembered.
  cap.clear();
  background->checkChangedScreenHeight();
  EXPECT_FALSE(cap.contains("Canvasheight changed"));
}

TEST_F(CanvasFixture, ResetCentresTheContainerOnTheCanvas) {
  layout(1920, 20, 0);
  // Half of 1080 by half of 1536 in the frame; the start position is the same point in world
  // space, raised by the 384 below the canvas.
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{540, 768, 0}));
  EXPECT_EQ(zoom->StartPosition(), (Vec3{540, 768 + 384, 0}));
  EXPECT_EQ(zoom->OffsetToStartPosition(), (Vec3{0, 0, 0}));
}

TEST_F(CanvasFixture, PinchIsClampedToOneAndSixAndRestartsAtSix) {
  layout(1920, 20, 0);
  // This is the container's own centre in world space, so pinches spread evenly around it change
  // the scale without moving it.
  const Vec3 c{540, 1152, 0};
  zoom->Zooming(true);
  zoom->SetStartMultitouchValues(c - Vec3{50, 0, 0}, c + Vec3{50, 0, 0});
  zoom->Zoom(c - Vec3{100, 0, 0}, c + Vec3{100, 0, 0});
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 2);
  // The fingers go from 100 to 800 apart, which asks for 8 and is cut to 6. Without the restart at
  // 800, closing the fingers a little would do nothing until they were back under 600.
  zoom->Zoom(c - Vec3{400, 0, 0}, c + Vec3{400, 0, 0});
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 6);
  EXPECT_FLOAT_EQ(zoom->startDistanceBetweenFingers, 800);  // restarted from these fingers
  zoom->Zoom(c - Vec3{390, 0, 0}, c + Vec3{390, 0, 0});     // smooth from 6, no jump
  EXPECT_NEAR(zoomNode->localScale().x, 6 * 780.0f / 800.0f, 1e-4);
  // The new start keeps the current scale of 5.85. Closing from 200 to 20 asks for 0.585, which is
  // raised to 1.
  zoom->SetStartMultitouchValues(c - Vec3{100, 0, 0}, c + Vec3{100, 0, 0});
  zoom->Zoom(c - Vec3{10, 0, 0}, c + Vec3{10, 0, 0});
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1);
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{540, 768, 0}));  // snapped back in place
}

TEST_F(CanvasFixture, PinchKeepsThePointUnderTheFingers) {
  layout(1920, 20, 0);
  // Deliberately off the container's centre: growing to 3 about that centre would carry this point
  // from x = 300 to 540 - 720 = -180, so the container has to move to compensate.
  const Vec3 c{300, 900, 0};
  zoom->Zooming(true);
  zoom->SetStartMultitouchValues(c - Vec3{50, 0, 0}, c + Vec3{50, 0, 0});
  // Must be taken before the zoom, as it records which spot of the drawing lies under the fingers.
  const Vec3 localBefore = zoomNode->inverseTransformPoint(c);
  zoom->Zoom(c - Vec3{150, 0, 0}, c + Vec3{150, 0, 0});
  const Vec3 after = zoomNode->transformPoint(localBefore);
  EXPECT_NEAR(after.x, c.x, 1e-3);
  EXPECT_NEAR(after.y, c.y, 1e-3);
}

TEST_F(CanvasFixture, PanIsClampedAndDoesNothingAtOneOrUnderAPopup) {
  layout(1920, 20, 0);
  zoom->SetStartDragingPosition({500, 1000, 0});
  zoom->HandleSingleFingerDraging({700, 1200, 0});
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{540, 768, 0}));  // pinned at 1×

  zoomNode->setLocalScale({2, 2, 1});
  zoom->SetStartDragingPosition({500, 1000, 0});
  zoom->HandleSingleFingerDraging({600, 1000, 0});
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{640, 768, 0}));
  // At scale 2 the drawing is 2160 by 3072. Its left edge reaches 0 when the centre is at x =
  // 1080, and its top edge meets the canvas top at 1536 when the centre is at y = 0.
  zoom->HandleSingleFingerDraging({5000, -5000, 0});
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{1080, 0, 0}));  // left edge at 0, top edge at the top

  auto* popups = addFake<FakePopups>(w, "popups");
  popups->open = true;
  zoom->popups = popups;
  zoom->HandleSingleFingerDraging({600, 1000, 0});
  EXPECT_EQ(zoomNode->localPosition(), (Vec3{1080, 0, 0}));
  zoom->Zooming(true);
  zoom->SetStartMultitouchValues({0, 900, 0}, {100, 900, 0});
  // Spreading from 100 to 300 would take the scale from 2 to 6; with a popup open it stays at 2.
  zoom->Zoom({0, 900, 0}, {300, 900, 0});
  EXPECT_FLOAT_EQ(zoomNode->localScale().x, 2);
}

}  // namespace
}  // namespace cb
