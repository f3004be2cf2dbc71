// The canvas band: from the bottom of the screen an optional banner band, a free band for the
// tool and colour bars, and the canvas above them. Tells every size-dependent part when the
// canvas size is computed.
#pragma once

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
};

}  // namespace cb
