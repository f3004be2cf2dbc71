// The canvas band: from the bottom of the screen an optional banner band, a free band for the
// tool and colour bars, and the canvas above them. Tells every size-dependent part when the
// canvas size is computed.
//
// The bands are laid out twice. On the drawing's own screen (World::drawingScreen) they give the
// drawing's size and coordinates, which every tool works in; they change only when a drawing of
// another size is opened. In the window they give the band the bars leave free, into which the
// canvas camera fits the drawing whole, uniformly scaled and centred; that follows every resize.
#pragma once

#include "drawing/i_advertising_banner.h"
#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_screen_flow.h"
#include "platform/core/interface_ref.h"
#include "platform/core/signal.h"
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
  // The zoom frame inside it, put back to rest after every layout.
  Ref<class ZoomContainer> zoomContainer;
  // The screen a new drawing is laid out on; 0: the window's own (the drawing follows it).
  int referenceScreenWidth = 0, referenceScreenHeight = 0;

  // The parts above the drawing core that size themselves to the canvas, told in this order
  // (the fill tool comes between the creator and the drawing store), before the zoom and the
  // camera are reset; the creator's rotation centre is told last.
  InterfaceRef<ICanvasSizeListener> pageLoader, mandalaCreator, drawingStore;
  InterfaceRef<IAdvertisingBanner> advertising;
  InterfaceRef<ICanvasSizeListener> rotationCenter;
  InterfaceRef<IScreenFlow> screens;

  // On the drawing's screen, in drawing pixels.
  int bannerHeightPixels = 0;
  int canvasMinY = 0;
  int canvasHeight = 0;
  int lastScreenHeightUsed = 0;

  // In the window, in screen pixels: the band above the bars, and where the drawing shows in
  // it at scale `viewScale` (screen pixels per drawing pixel).
  int viewMinY = 0;
  int viewHeight = 0;
  Rect viewRect;
  float viewScale = 1;
  // After every fit of the view (a resize, or a drawing of another size).
  Signal<> OnViewChanged;

  int BannerHeightPixels() const { return bannerHeightPixels; }
  int CanvasMinY() const { return canvasMinY; }
  int CanvasHeight() const { return canvasHeight; }
  int CanvasWidth() const;

  void setCanvasSizes();
  void checkChangedScreenHeight();
  // A new drawing: the reference screen. A saved drawing: the size of its picture (the canvas
  // band it was made with). Lays the canvas out again only when the size changes.
  void UseReferenceDrawingSize();
  void UseDrawingSize(int width, int canvasHeight);
  // The drawing screen's height whose canvas band is this high (the layout run backwards).
  int ScreenHeightForCanvas(int height) const;
  // The canvas band of the reference screen (a new drawing's height); 0 without one.
  int ReferenceCanvasHeight() const;
  // Fits the drawing into the window's band and aims the canvas camera.
  void fitView();

  void start() override;
  void update() override;

 private:
  void showColoringCanvasBackground(bool on);
  void tell(const InterfaceRef<ICanvasSizeListener>& listener);
  int bandMinY(int screenHeight) const;
  int fittedWidth_ = -1, fittedHeight_ = -1;
};

}  // namespace cb
