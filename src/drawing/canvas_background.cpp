#include "drawing/canvas_background.h"

#include <string>

#include "drawing/camera_control.h"
#include "drawing/fill_drawer.h"
#include "drawing/shell_hooks.h"
#include "drawing/zoom_container.h"
#include "platform/core/log.h"

namespace cb {

void CanvasBackground::start() {
  // Full-screen mode is off on the desktop already; lay out at creation.
  setCanvasSizes();
}

void CanvasBackground::setCanvasSizes() {
  ShellHooks& hooks = ShellHooks::get();
  const int h = world().screen().height;
  callHook(hooks.showColoringCanvasBackground, true);
  log("Screentest height: " + std::to_string(h));
  lastScreenHeightUsed = h;

  if (Node* white = whiteBackground.get()) white->setLocalScale({100000, 100000, 0.1f});

  const float permille = hooks.bannerHeightPermille ? hooks.bannerHeightPermille() : 0.0f;
  bannerHeightPixels = roundToInt(permille / 1000.0f * static_cast<float>(h));
  canvasMinY = bannerHeightPixels + roundToInt(bottomPercentageFree *
                                               static_cast<float>(h - bannerHeightPixels) / 100.0f);
  canvasHeight = h - canvasMinY;

  Node* frame = canvasFrame.get() != nullptr ? canvasFrame.get() : &node();
  frame->setPosition({0, static_cast<float>(canvasMinY), 0});

  callHook(hooks.coloringCanvasSizeChanged);
  callHook(hooks.mandalaCreatorCanvasSizeChanged);
  if (FillDrawer* fill = world().findObjectOfType<FillDrawer>(true)) fill->handleCanvasSizeChange();
  callHook(hooks.saveLoadCanvasSizeChanged);
  callHook(hooks.advertisingCanvasSizeChanged);
  if (ZoomContainer* zoom = ZoomContainer::Instance()) zoom->ResetZoom();
  CameraControl* cam = cameraControl.get();
  if (cam == nullptr) cam = world().findObjectOfType<CameraControl>(true);
  if (cam != nullptr) cam->setCamera();
  callHook(hooks.rotationCenterInitialPosition, canvasHeight);

  callHook(hooks.showColoringCanvasBackground, false);
}

void CanvasBackground::checkChangedScreenHeight() {
  const ShellHooks& hooks = ShellHooks::get();
  const bool onCanvas = hooks.isCanvasScreenShown && hooks.isCanvasScreenShown();
  if (world().screen().height != lastScreenHeightUsed && !onCanvas) {
    log("Canvasheight changed");
    setCanvasSizes();
  }
}

}  // namespace cb
