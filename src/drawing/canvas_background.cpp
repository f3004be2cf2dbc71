/*
 * Divides the screen height into banner, free band and canvas, then passes the result on to the
 * parts that depend on it. The sizes are stored before anyone is told, so a listener can also read
 * them here. A later height check repeats the whole layout when the height has changed and the
 * canvas screen is not showing.
 */
#include "drawing/canvas_background.h"

#include <string>

#include "drawing/camera_control.h"
#include "drawing/fill_drawer.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"

namespace cb {

void CanvasBackground::start() {
  // Full-screen mode is off on the desktop already; lay out at creation.
  setCanvasSizes();
}

void CanvasBackground::showColoringCanvasBackground(bool on) {
  if (IScreenFlow* s = screens.get()) s->ShowColoringCanvasBackground(on);
}

void CanvasBackground::tell(const InterfaceRef<ICanvasSizeListener>& listener) {
  if (ICanvasSizeListener* l = listener.get()) l->canvasSizeChanged(canvasHeight);
}

void CanvasBackground::setCanvasSizes() {
  const int h = world().screen().height;
  showColoringCanvasBackground(true);
  log("Screentest height: " + std::to_string(h));
  lastScreenHeightUsed = h;

  if (Node* white = whiteBackground.get()) white->setLocalScale({100000, 100000, 0.1f});

  const IAdvertisingBanner* banner = advertising.get();
  const float permille = banner != nullptr ? banner->BannerHeightPermille() : 0.0f;
  // With a height of 2000 and a banner of 50 permille, the banner takes 100 pixels. The free band
  // is 20% of the remaining 1900, so canvasMinY is 480 and canvasHeight 1520.
  bannerHeightPixels = roundToInt(permille / 1000.0f * static_cast<float>(h));
  canvasMinY = bannerHeightPixels + roundToInt(bottomPercentageFree *
                                               static_cast<float>(h - bannerHeightPixels) / 100.0f);
  canvasHeight = h - canvasMinY;

  Node* frame = canvasFrame.get() != nullptr ? canvasFrame.get() : &node();
  frame->setPosition({0, static_cast<float>(canvasMinY), 0});

  tell(pageLoader);
  tell(mandalaCreator);
  if (FillDrawer* fill = world().findObjectOfType<FillDrawer>(true)) fill->handleCanvasSizeChange();
  tell(drawingStore);
  if (IAdvertisingBanner* a = advertising.get()) a->canvasSizeChanged(canvasHeight);
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  CameraControl* cam = cameraControl.get();
  if (cam == nullptr) cam = world().findObjectOfType<CameraControl>(true);
  if (cam != nullptr) cam->setCamera();
  tell(rotationCenter);

  showColoringCanvasBackground(false);
}

void CanvasBackground::checkChangedScreenHeight() {
  const IScreenFlow* s = screens.get();
  const bool onCanvas = s != nullptr && s->IsCanvasScreenShown();
  // While the canvas is showing the old height stays recorded, so a later call still notices the
  // change.
  if (world().screen().height != lastScreenHeightUsed && !onCanvas) {
    log("Canvasheight changed");
    setCanvasSizes();
  }
}

}  // namespace cb
