#include "drawing/canvas_background.h"

#include <algorithm>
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

void CanvasBackground::update() {
  const Screen& s = world().screen();
  if (s.width != fittedWidth_ || s.height != fittedHeight_) fitView();
}

void CanvasBackground::showColoringCanvasBackground(bool on) {
  if (IScreenFlow* s = screens.get()) s->ShowColoringCanvasBackground(on);
}

void CanvasBackground::tell(const InterfaceRef<ICanvasSizeListener>& listener) {
  if (ICanvasSizeListener* l = listener.get()) l->canvasSizeChanged(canvasHeight);
}

int CanvasBackground::CanvasWidth() const {
  return world().drawingScreen().width;
}

int CanvasBackground::bandMinY(int h) const {
  const IAdvertisingBanner* banner = advertising.get();
  const float permille = banner != nullptr ? banner->BannerHeightPermille() : 0.0f;
  const int bannerPx = roundToInt(permille / 1000.0f * static_cast<float>(h));
  return bannerPx + roundToInt(bottomPercentageFree * static_cast<float>(h - bannerPx) / 100.0f);
}

void CanvasBackground::setCanvasSizes() {
  // Until a drawing says otherwise, the drawing is a new one.
  if (!world().hasDrawingScreen() && referenceScreenWidth > 0 && referenceScreenHeight > 0)
    world().setDrawingScreen({referenceScreenWidth, referenceScreenHeight, 0});
  const int h = world().drawingScreen().height;
  showColoringCanvasBackground(true);
  log("Screentest height: " + std::to_string(h));
  lastScreenHeightUsed = h;

  if (Node* white = whiteBackground.get()) white->setLocalScale({100000, 100000, 0.1f});

  const IAdvertisingBanner* banner = advertising.get();
  const float permille = banner != nullptr ? banner->BannerHeightPermille() : 0.0f;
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
  if (ZoomContainer* zoom = zoomContainer.get()) zoom->ResetZoom();
  fitView();
  tell(rotationCenter);

  showColoringCanvasBackground(false);
}

void CanvasBackground::fitView() {
  const Screen& s = world().screen();
  fittedWidth_ = s.width;
  fittedHeight_ = s.height;
  viewMinY = std::clamp(bandMinY(s.height), 0, std::max(s.height - 1, 0));
  viewHeight = s.height - viewMinY;
  const float dw = static_cast<float>(std::max(CanvasWidth(), 1));
  const float dh = static_cast<float>(std::max(canvasHeight, 1));
  const float bw = static_cast<float>(s.width), bh = static_cast<float>(viewHeight);
  viewScale = std::max(std::min(bw / dw, bh / dh), 1e-4f);
  // An exact fit keeps whole pixels, so a drawing shown at its own size is drawn 1:1.
  const float w = dw * viewScale, hh = dh * viewScale;
  viewRect = {std::round((bw - w) * 0.5f),
              static_cast<float>(viewMinY) + std::round((bh - hh) * 0.5f), w, hh};
  CameraControl* cam = cameraControl.get();
  if (cam == nullptr) cam = world().findObjectOfType<CameraControl>(true);
  if (cam != nullptr) cam->setCamera();
  OnViewChanged();
}

void CanvasBackground::UseReferenceDrawingSize() {
  if (referenceScreenWidth <= 0 || referenceScreenHeight <= 0) return;
  const Screen& now = world().drawingScreen();
  if (now.width == referenceScreenWidth && now.height == referenceScreenHeight) return;
  world().setDrawingScreen({referenceScreenWidth, referenceScreenHeight, 0});
  log("CanvasBackground: a new drawing of " + std::to_string(referenceScreenWidth) + " x " +
      std::to_string(ReferenceCanvasHeight()));
  setCanvasSizes();
}

int CanvasBackground::ReferenceCanvasHeight() const {
  if (referenceScreenWidth <= 0 || referenceScreenHeight <= 0) return 0;
  return referenceScreenHeight - bandMinY(referenceScreenHeight);
}

int CanvasBackground::ScreenHeightForCanvas(int height) const {
  height = std::max(height, 1);
  // The canvas grows by at most one pixel a screen pixel: the first screen that reaches the
  // height is the one the layout gives it for.
  for (int h = height; h < height * 3 + 16; ++h)
    if (h - bandMinY(h) >= height) return h;
  return height;
}

void CanvasBackground::UseDrawingSize(int width, int height) {
  if (referenceScreenWidth <= 0 || width <= 0 || height <= 0) return;
  const int screenHeight = ScreenHeightForCanvas(height);
  const Screen& now = world().drawingScreen();
  if (now.width == width && now.height == screenHeight && canvasHeight == height) return;
  world().setDrawingScreen({width, screenHeight, 0});
  log("CanvasBackground: a drawing of " + std::to_string(width) + " x " + std::to_string(height));
  setCanvasSizes();
}

void CanvasBackground::checkChangedScreenHeight() {
  const Screen& s = world().screen();
  if (s.width != fittedWidth_ || s.height != fittedHeight_) fitView();
  // A drawing that follows the window is laid out again only off the canvas.
  const IScreenFlow* flow = screens.get();
  const bool onCanvas = flow != nullptr && flow->IsCanvasScreenShown();
  if (world().drawingScreen().height != lastScreenHeightUsed && !onCanvas) {
    log("Canvasheight changed");
    setCanvasSizes();
  }
}

}  // namespace cb
