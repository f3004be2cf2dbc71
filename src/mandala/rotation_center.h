// The centre the creator's segments turn around: the parent of every creator line, sitting at
// the zoom container's origin (the canvas centre) so the lines zoom and pan with the page.
#pragma once

#include "drawing/i_canvas_size_listener.h"
#include "platform/core/singleton.h"

namespace cb {

class RotationCenter : public Singleton<RotationCenter>, public ICanvasSizeListener {
 public:
  RotationCenter() = default;
  RotationCenter(const RotationCenter&) = default;

  void setInitialPosition(int canvasHeight);
  void canvasSizeChanged(int canvasHeight) override { setInitialPosition(canvasHeight); }
};

}  // namespace cb
