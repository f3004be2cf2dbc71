// A part that sizes itself to the canvas; the canvas layout tells it after every layout.
#pragma once

namespace cb {

class ICanvasSizeListener {
 public:
  virtual ~ICanvasSizeListener() = default;
  virtual void canvasSizeChanged(int canvasHeight) = 0;
};

}  // namespace cb
