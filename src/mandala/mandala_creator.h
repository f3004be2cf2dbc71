// The mandala creator: symmetric line drawing with a number of segments. Not built yet: it
// has no drawing tool, no lines and nothing to clear, and its operations do nothing.
#pragma once

#include "drawing/i_canvas_size_listener.h"
#include "drawing/i_creator_canvas.h"
#include "platform/core/singleton.h"

namespace cb {

class MandalaCreator : public Singleton<MandalaCreator>,
                       public ICreatorCanvas,
                       public ICanvasSizeListener {
 public:
  MandalaCreator() = default;
  MandalaCreator(const MandalaCreator&) = default;

  void changeCanvasSize();

  IDrawer* ActiveCreatorDrawingTool() override { return nullptr; }
  void ClearObjects() override;
  void undoLastLinePoints(int mandalaPointsUndoCounter) override;
  void SetOkButtonStatus(bool enabled) override;
  void setAllLinesToSmallerWidth() override;
  void setAllLinesToDefaultWidth() override;
  void canvasSizeChanged(int /*canvasHeight*/) override { changeCanvasSize(); }
};

}  // namespace cb
