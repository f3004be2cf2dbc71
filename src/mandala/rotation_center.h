// The centre the creator's segments turn around. Not built yet: setInitialPosition does
// nothing.
#pragma once

#include "drawing/i_canvas_size_listener.h"
#include "platform/core/node.h"

namespace cb {

class RotationCenter : public Component, public ICanvasSizeListener {
 public:
  RotationCenter() = default;
  RotationCenter(const RotationCenter&) = default;

  void setInitialPosition(int canvasHeight);
  void canvasSizeChanged(int canvasHeight) override { setInitialPosition(canvasHeight); }
};

}  // namespace cb
