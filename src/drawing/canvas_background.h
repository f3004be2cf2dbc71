// The canvas band: from the bottom of the screen an optional banner band, a free band for the
// tool and colour bars, and the canvas above them. Tells every size-dependent part when the
// canvas size is computed.
#pragma once

#include "drawing/i_advertising_banner.h"
#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_screen_flow.h"
#include "platform/core/interface_ref.h"
#include "platform/core/singleton.h"

namespace cb {

class CameraControl;

class CanvasBackground : public Singleton<CanvasBackground> {
 public:
  CanvasBackground() = default;
  CanvasBackground(const CanvasBackground&) = default;

  // From the screen layout.
  Ref<Node> whiteBackground;
  Ref<Node> canvasFrame;  // the zoom container's parent; this node when unset
  float bottomPercentageFree = 20;
  Ref<CameraControl> cameraControl;

  // The parts above the drawing core that size themselves to the canvas, told in this order
  // (the fill tool comes between the creator and the drawing store), before the zoom and the
  // camera are reset; the creator's rotation centre is told last.
  InterfaceRef<ICanvasSizeListener> pageLoader, mandalaCreator, drawingStore;
  InterfaceRef<IAdvertisingBanner> advertising;
  InterfaceRef<ICanvasSizeListener> rotationCenter;
  InterfaceRef<IScreenFlow> screens;

  int bannerHeightPixels = 0;
  int canvasMinY = 0;
  int canvasHeight = 0;
  int lastScreenHeightUsed = 0;

  int BannerHeightPixels() const { return bannerHeightPixels; }
  int CanvasMinY() const { return canvasMinY; }
  int CanvasHeight() const { return canvasHeight; }

  void setCanvasSizes();
  void checkChangedScreenHeight();

  void start() override;

 private:
  void showColoringCanvasBackground(bool on);
  void tell(const InterfaceRef<ICanvasSizeListener>& listener);
};

}  // namespace cb
